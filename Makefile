# A thin front over CMake: `make run` and `make test` install what is missing,
# configure, build, and then run a program or every test.
PROGRAM ?= dicebox
PRESET ?= $(if $(CI),ci,default)
JOBS ?= $(shell nproc)

.PHONY: run test build configure setup clean

setup:
	@bash scripts/install-deps

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@./build/bin/$(PROGRAM)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

clean:
	@rm -rf build
