# A thin front over CMake: `make run` and `make test` install what is missing,
# configure, build, and then run a program or every test.
PROGRAMS := compshow moneyshow signshow dicebox
PROGRAM ?= dicebox
PRESET ?= $(if $(CI),ci,default)
JOBS ?= $(shell nproc)
# The folder each preset builds in (CMakePresets.json).
BUILD_DIR = $(if $(filter default ci,$(PRESET)),build,build-$(PRESET))

# The build's own make needs no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: run test build configure setup clean

setup:
	@bash scripts/install-deps

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Builds only the program it runs.
run: configure
	@case " $(PROGRAMS) " in *" $(PROGRAM) "*) ;; \
	  *) echo "PROGRAM is one of: $(PROGRAMS)" >&2; exit 2 ;; esac
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(PROGRAM)
	@./$(BUILD_DIR)/bin/$(PROGRAM)

# A sanitizer build's findings land in files (presets asan); each run starts
# without any and fails on any it leaves.
test: build
	@rm -rf $(BUILD_DIR)/sanitizer-logs
	@ctest --preset $(PRESET) -j $(JOBS); status=$$?; \
	  bash scripts/check-sanitizer-logs $(BUILD_DIR)/sanitizer-logs && exit $$status

clean:
	@rm -rf build build-*
