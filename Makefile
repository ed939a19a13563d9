# The suite's entry points. Each target installs what is missing, configures and builds as needed.
#   make run           build and start the designer in build/run/Quor
#   make run-sievra    build and start the filter designer
#   make test          build and run every test (headless)
#   make test-sanitize build the sanitizer-labelled tests into build-sanitize and run them
#   make build         install and build only
#   make clean         remove build/ and build-sanitize/

BUILD_DIR := build
SANITIZE_DIR := build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build configure run run-sievra test test-sanitize clean

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/run/Quor && ../../bin/quor

run-sievra: build
	cd $(BUILD_DIR)/run/Filters && ../../bin/sievra

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON

test-sanitize: deps $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target run_layout sanitize_tests
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L sanitize

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
