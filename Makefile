# glowenSnake: the two commands of the README.
#   make run   builds the game and starts it
#   make test  builds everything and passes every test
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: all deps build test test-default test-asan test-fuzz run clean

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: deps test-default test-asan test-fuzz
	@echo "make test: all test stages passed"

test-default:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-fuzz:
	@if [ -f src/config/fuzz/CMakeLists.txt ]; then \
	  cmake --preset fuzz && cmake --build --preset fuzz -j $(JOBS) && scripts/run-fuzz.sh build/fuzz 20; \
	else echo "no fuzz targets yet"; fi

# The game needs only itself, the port library and the emulator.
run: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target glowenSnake dlportio vovarozer
	@scripts/run.sh build/default

clean:
	rm -rf build
