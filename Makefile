# `make run` and `make test` are the two commands a new user needs. Each
# target builds only what it asks for: `make` and `make run` the program,
# `make test`, `make bench` and `make fuzz` theirs.
BUILD   ?= build
RELEASE ?= $(BUILD)-release
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
SETUP    = sh tools/setup.sh

.PHONY: all build run test fuzz fuzz-run bench release install uninstall package clean

all: build

build:
	@$(SETUP) build
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target demo -j $(JOBS)

run: build
	cd $(BUILD)/demo && ./printwarden

test:
	@$(SETUP) build test
	cmake -S . -B $(BUILD) -DPRINTWARDEN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@$(SETUP) build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DPRINTWARDEN_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/printwarden_bench $(BENCH_ARGS)

# libFuzzer targets, built with clang and the sanitizers.
fuzz:
	@$(SETUP) build fuzz
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=Debug -DPRINTWARDEN_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)

# Every fuzz target for a short, bounded time.
fuzz-run: fuzz
	sh tools/run_fuzzers.sh $(BUILD)-fuzz/fuzz

# A stripped Release build into PREFIX (DESTDIR honoured). What the last
# install put in place is listed in $(RELEASE)/install_manifest.txt, which
# `make uninstall` (with the same DESTDIR) removes.
release:
	@$(SETUP) build
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(PREFIX)" --strip

uninstall:
	DESTDIR="$(DESTDIR)" sh tools/uninstall.sh $(RELEASE)/install_manifest.txt

# A Debian package of the same build, in $(RELEASE)/.
package: release
	@$(SETUP) package
	cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(RELEASE)
