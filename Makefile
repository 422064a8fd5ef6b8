# Set-up, build, tests and benchmarks. `make test` and `make run` work on a
# fresh machine: they install what is missing first.
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Only what the program needs: the program and its help file, not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target quorv quorv_help
	@$(BUILD)/workspace/quorv

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done
	@bench/compare $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
