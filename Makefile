# A thin front over CMake: `make run` and `make test` install what is missing,
# configure, build, and then run a program or every test. `make windows` and
# `make windows-test` do the same for the Windows programs, cross-built with
# mingw-w64 and run under Wine.
PROGRAMS := compshow moneyshow signshow dicebox
PROGRAM ?= dicebox
PRESET ?= $(if $(CI),ci,default)
JOBS ?= $(shell nproc)

# The build's own make needs no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

WINDOWS_PRESET ?= $(if $(CI),windows-ci,windows)

.PHONY: run test build configure setup clean windows windows-test windows-setup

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
	@./build/bin/$(PROGRAM)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

windows-setup:
	@bash scripts/install-deps windows

windows: windows-setup
	@cmake --preset $(WINDOWS_PRESET) >/dev/null
	@cmake --build --preset $(WINDOWS_PRESET) -j $(JOBS)

# Every test under Wine, in the build's own Wine prefix; its Wine server is
# stopped afterwards, whatever the result.
windows-test: windows
	@status=0; ctest --preset $(WINDOWS_PRESET) -j $(JOBS) || status=$$?; \
	  WINEPREFIX=$(CURDIR)/build-windows/wine-prefix wineserver -k 2>/dev/null; exit $$status

clean:
	@rm -rf build build-windows
