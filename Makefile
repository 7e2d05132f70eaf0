# The two commands that do everything: `make play` and `make test`.
PRESET ?= default
JOBS   ?= $(shell nproc)
# Extra options for `make play`, e.g. PLAY_ARGS="--start classic:3".
PLAY_ARGS ?=

.PHONY: deps build play test sanitizers fuzz bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@scripts/play.sh build/$(PRESET) $(PLAY_ARGS)

# Every test of the chosen preset, then every test again under ASan + UBSan, then the fuzzers.
test: build
	ctest --preset $(PRESET)
	$(if $(filter asan,$(PRESET)),,$(MAKE) sanitizers)
	$(MAKE) fuzz

sanitizers: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# A short libFuzzer run of every parser of outside input (clang); longer: make fuzz FUZZ_SECONDS=600.
FUZZ_SECONDS ?= 5
fuzz: deps
	FUZZ_PARALLEL=4 scripts/fuzz.sh $(FUZZ_SECONDS)

bench: PRESET = release
# The benchmarks, then the game in a window beside the genre peer (about 7 minutes a repeat).
WINDOWED_REPEAT ?= 3
bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true
	bench/windowed/run.sh --repeat $(WINDOWED_REPEAT)

clean:
	rm -rf build
