# Entry points: `make run` builds and starts the program, `make test` builds and runs every test.
# `make test` runs the native tests (`make check`), then those built for Windows, under Wine
# (`make test-windows`), and those of the one-file Linux program (`make test-kiosk`).
# `make test SANITIZE=1` runs the native tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# JOBS (all cores by default) is how many compilers and tests run at once, in every build, Qt's too.

JOBS ?= $(shell nproc)
export JOBS

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DOMBRIK_SANITIZE=ON -DOMBRIK_WERROR=ON
else
BUILD_DIR ?= build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIK_WERROR=ON
endif

.PHONY: all deps configure build check test test-windows test-kiosk windows kiosk deb run fuzz bench format tidy

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DOMBRIK_TESTS=ON

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

# The native tests alone: the quick way round while working.
check: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 --parallel $(JOBS)

test: check
ifneq ($(SANITIZE),1)
	@$(MAKE) --no-print-directory test-windows
	@$(MAKE) --no-print-directory test-kiosk
endif

# Formats the C++ sources as .clang-format says; `make test` fails on any file left unformatted.
format: deps
	@tools/format.sh

# clang-tidy's bug-prone and performance checks (.clang-tidy) over the sources; fails on a finding.
# Not part of `make test`: it takes minutes.
tidy: build
	@tools/install-deps.sh tidy
	@tools/tidy.sh $(BUILD_DIR)

# The program and its tests cross-built for Windows with mingw-w64 (build-windows/) and run under
# 32-bit Wine, side by side, each on a virtual X server of its own. On a machine that runs no
# 32-bit program, that Wine runs under qemu's emulator; where neither can be had, 64-bit Wine
# runs them built for 64-bit Windows (build-windows-x86_64/). OMBRIK_WINE_KIND=plain, emulated
# or 64-bit chooses (tools/wine-kind.sh).
test-windows: deps
	@tools/install-deps.sh windows
	@tools/windows-build.sh
	@tools/windows-test.sh

# The program for Windows (7 SP1 to 11, 32-bit and 64-bit), a 32-bit program cross-built with
# mingw-w64 against a static Qt 5.15 and libjpeg built once from Debian's source packages (kept in
# ~/.cache/ombrik-countdown), packed as build-windows/ombrik-countdown-<version>-windows.zip.
windows: configure
	@tools/install-deps.sh windows
	@tools/windows-build.sh package

# The Linux program as one file that needs no Qt on the machine it is copied to, built against a
# static Qt built once from Debian's source package (kept in ~/.cache/ombrik-countdown), laid out
# in KIOSK_FOLDER as `cmake --install` lays out the other build. Its tests run in build-kiosk/.
KIOSK_FOLDER ?= build-kiosk/ombrik-countdown-linux
kiosk:
	@tools/install-deps.sh kiosk
	@tools/kiosk-build.sh $(KIOSK_FOLDER)

# The one-file program as a Debian package, build-kiosk/ombrik-countdown_<version>_amd64.deb: the
# program in /usr/lib/ombrik-countdown, a menu entry, a kiosk's X session, and the machine's
# settings in /var/lib/ombrik-countdown (resources/deb/README.Debian).
deb: kiosk
	@tools/deb-build.sh $(KIOSK_FOLDER)/ombrik-countdown build-kiosk

test-kiosk: deps
	@tools/install-deps.sh kiosk
	@tools/kiosk-build.sh test
	cd build-kiosk && ctest --output-on-failure --timeout 600 --parallel $(JOBS)

# Only what the program needs: its packages, and the program (with the screen grabber that runs
# it where there is no display). A build folder made by `make test` keeps its tests.
run:
	@tools/install-deps.sh program
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DOMBRIK_TESTS=OFF
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target ombrik-countdown screengrab
	@tools/run.sh $(BUILD_DIR)

# Each fuzz target runs FUZZ_SECONDS (60) seconds, built with clang and libFuzzer in build-fuzz/;
# FUZZ_TARGETS names some of them (profile integer datetime exif picture sntp) instead of all.
FUZZ_TARGETS ?= profile integer datetime exif picture sntp
fuzz:
	@tools/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIK_FUZZ=ON -DOMBRIK_TESTS=OFF
	cmake --build build-fuzz --parallel $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@tools/fuzz.sh build-fuzz $(FUZZ_TARGETS)

# Speed and memory figures of a release build (build-release/), as one table, and of the Windows
# program under Wine.
bench:
	@tools/install-deps.sh bench
	@tools/install-deps.sh windows
	@tools/bench.sh
