# The two commands a new user needs: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
INSTALL_LINE = sudo apt-get install build-essential cmake libncurses-dev libgtest-dev libbenchmark-dev tmux

.PHONY: all build run test fuzz fuzz-run bench deps clean install

all: build

deps:
	@sh tools/check_deps.sh || { echo "Missing dependencies. Install them with:"; echo "  $(INSTALL_LINE)"; exit 1; }

$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/demo && ./printwarden

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DPRINTWARDEN_TESTS=OFF -DPRINTWARDEN_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/printwarden_bench

# libFuzzer targets, built with clang and the sanitizers.
fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=Debug -DPRINTWARDEN_TESTS=OFF -DPRINTWARDEN_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)

# Every fuzz target for a short, bounded time.
fuzz-run: fuzz
	sh tools/run_fuzzers.sh $(BUILD)-fuzz/fuzz

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
