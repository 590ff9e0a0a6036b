# `make run` and `make test` are the two commands a new user needs. Each
# target builds only what it asks for: `make` and `make run` the program,
# `make test`, `make bench` and `make fuzz` theirs.
BUILD   ?= build
INSTALL_BUILD ?= $(BUILD)-install
RELEASE ?= $(BUILD)-release
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
SETUP    = sh tools/setup.sh

.PHONY: all build run test asan fuzz fuzz-run bench install uninstall package clean

all: build

build:
	@$(SETUP) build
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target demo -j $(JOBS)

run: build
	cd $(BUILD)/demo && ./printwarden

test:
	@$(SETUP) build test package
	cmake -S . -B $(BUILD) -DPRINTWARDEN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@$(SETUP) build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DPRINTWARDEN_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/printwarden_bench $(BENCH_ARGS)

# Every test against a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (in $(BUILD)-asan): any finding fails it. Not
# part of CI: it takes several times as long.
asan:
	@$(SETUP) build test
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DPRINTWARDEN_TESTS=ON -DPRINTWARDEN_SANITIZE=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets, built with clang and the sanitizers.
fuzz:
	@$(SETUP) build fuzz
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=Debug -DPRINTWARDEN_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)

# Every fuzz target for a short, bounded time.
fuzz-run: fuzz
	sh tools/run_fuzzers.sh $(BUILD)-fuzz/fuzz

# A stripped Release build into PREFIX (DESTDIR honoured), from a build
# folder of its own. What it put in place is listed for each PREFIX and
# DESTDIR in $(INSTALL_BUILD)/manifests/; `make uninstall` with the same
# PREFIX and DESTDIR removes exactly that. Neither touches a file that a
# package owns.
install:
	@$(SETUP) build
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" sh tools/install.sh $(INSTALL_BUILD) "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" sh tools/uninstall.sh $(INSTALL_BUILD) "$(PREFIX)"

# The Debian package, $(RELEASE)/printwarden_VERSION_ARCH.deb, from a build
# of its own (shared libraries, hardened, the package's documents).
package:
	@$(SETUP) build package
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DPRINTWARDEN_PACKAGE=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-asan $(INSTALL_BUILD) $(RELEASE)
