# The two commands that do everything: `make play` and `make test`.
PRESET ?= default
JOBS   ?= $(shell nproc)
# Extra options for `make play`, e.g. PLAY_ARGS="--start classic:3".
PLAY_ARGS ?=

.PHONY: deps build play test sanitizers fuzz bench web web-build release-game clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@scripts/play.sh build/$(PRESET) $(PLAY_ARGS)

# Every test of the chosen preset (the browser edition's among them), then every test again under
# ASan + UBSan, then the fuzzers. The release build's game program is built too: a test checks it
# judges this build's recordings alike.
test: build web-build release-game
	ctest --preset $(PRESET)
	$(if $(filter asan,$(PRESET)),,$(MAKE) sanitizers)
	$(MAKE) fuzz

release-game: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target ovivolley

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
bench: build web-build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && case "$${b##*/}" in bench_service_load|bench_leaderboard_*) false;; esac && "$$b"; done; true
	bench/service-load.sh build/release
	bench/replay-verify.sh build/release
	bench/leaderboard-board.sh build/release
	bench/leaderboard-queue.sh build/release
	bench/windowed/run.sh --repeat $(WINDOWED_REPEAT)
	tests/web/run.sh bench/web/bench.mjs --service build/release/service/ovivolley-service --web-root build/web-root

# The browser edition: built into build/web (its WebAssembly libraries once, into a cache outside
# the checkout), then served by the web service on WEB_BIND:WEB_PORT; WEB_BIND=0.0.0.0 lets a
# phone on the same network open it.
WEB_BIND ?= 127.0.0.1
WEB_PORT ?= 8080
web: build
	scripts/web.sh --native build/$(PRESET) --serve --bind $(WEB_BIND) --port $(WEB_PORT)

web-build: build
	scripts/web.sh --native build/$(PRESET)

clean:
	rm -rf build
