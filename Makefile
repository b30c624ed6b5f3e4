# A thin front over CMake: `make` builds everything, `make run` and `make test`
# install what is missing, configure, build, and then run a program or every
# test; `make install` and `make package` put the programs in place. `make
# windows` and `make windows-test` build and test the Windows programs,
# cross-built with mingw-w64 and run under Wine.
PROGRAMS := compshow moneyshow signshow dicebox
PROGRAM ?= dicebox
PRESET ?= $(if $(CI),ci,default)
JOBS ?= $(shell nproc)
# The folder each preset builds in (CMakePresets.json).
BUILD_DIR = $(if $(filter default ci,$(PRESET)),build,build-$(PRESET))
PREFIX ?= /usr/local

# The build's own make needs no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all run test build configure setup clean install package lint pictures fuzz fuzz-smoke bench

all: build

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

# The programs in $(PREFIX)/bin, their manual pages in $(PREFIX)/share/man/man1.
install: build
	@cmake --install build --prefix "$(PREFIX)"

# Every benchmark next to its peers, with the ratios: each bench/*.sh runs with
# the build folder as its argument (bench/README.md).
bench: build
	@for script in bench/*.sh; do bash "$$script" $(BUILD_DIR) || exit 1; done

# The Debian package, in build/package/.
package: build
	@cd build && cpack -G DEB

# The fuzz targets (clang, libFuzzer, ASan + UBSan) in build-fuzz/, and a short
# run of each; FUZZ_SECONDS and FUZZ_PARALLEL set how long and how many at once.
FUZZ_SECONDS ?= 30
FUZZ_PARALLEL ?= 4

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz
	@bash fuzz/smoke.sh build-fuzz/bin $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# Formatting, clang-tidy, shellcheck and the manual pages; clean or it fails.
lint: configure
	@bash scripts/lint build

# The README's pictures, taken from the programs' screens in tmux.
pictures: build
	@bash scripts/pictures build/bin docs/pictures

# The Windows programs: cross-built with mingw-w64, tested under Wine.
WINDOWS_PRESET ?= $(if $(CI),windows-ci,windows)
.PHONY: windows windows-test windows-setup windows-package

windows-setup:
	@bash scripts/install-deps windows

windows: windows-setup
	@cmake --preset $(WINDOWS_PRESET) >/dev/null
	@cmake --build --preset $(WINDOWS_PRESET) -j $(JOBS)

# The release archive: build-windows/package/console-programs-<version>-windows.zip.
windows-package: windows
	@cd build-windows && cpack --config CPackConfig.cmake

# Every test under Wine, in the build's own Wine prefixes (the tests' and the
# locale cases'); their Wine servers are stopped afterwards, whatever the
# result. A failed test's output is printed, and the whole run's log is kept
# in build-windows/failed-runs/ (the next run would overwrite CTest's own).
windows-test: windows
	@status=0; ctest --preset $(WINDOWS_PRESET) -j $(JOBS) --output-on-failure || status=$$?; \
	  for p in build-windows/wine-prefix build-windows/wine-prefix-locales; do \
	    bash scripts/wine-stop $$p; done; \
	  if [ $$status -ne 0 ]; then \
	    kept=build-windows/failed-runs/$$(date -u +%Y%m%d-%H%M%S).log; mkdir -p build-windows/failed-runs; \
	    cp build-windows/Testing/Temporary/LastTest.log $$kept && echo "windows-test: this run's log is kept in $$kept"; \
	  fi; exit $$status

clean:
	@rm -rf build build-*
