# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Rebuilds reuse earlier compiles when ccache is installed.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
MAKEFLAGS += --no-print-directory

.PHONY: run test build configure deps clean

deps:
	@tools/install-deps.sh

# A new build folder is built by Ninja where it is installed (it compiles a
# library while the ones it links are still being built); a folder already
# configured keeps its generator.
configure: deps
	@generator=; if [ ! -f $(BUILD_DIR)/CMakeCache.txt ] && command -v ninja >/dev/null; then generator="-G Ninja"; fi; \
	cmake -S . -B $(BUILD_DIR) $$generator -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null

# Everything: the program, the tools and every test.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Only what the run needs (target z540-runnable): no tests.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target z540-runnable
	@tools/run-z540.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
