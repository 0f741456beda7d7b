# SPDX-License-Identifier: GPL-2.0-or-later
# KELDO: the two commands of README.md, the benchmarks, the install, the manual's pictures and the fuzzers.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
RUN_DIR := build/run
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 180
CMAKE_CONFIG := cmake -G Ninja -Wno-dev

.PHONY: deps run test bench fuzz release debug install uninstall screenshots clean

deps:
	@scripts/install-deps

# The programs with the icons and the manual, so that Help opens it in `make run` too.
release: deps
	@$(CMAKE_CONFIG) -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKELDO_BUILD_TESTS=OFF -DKELDO_BUILD_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target installables

debug: deps
	@$(CMAKE_CONFIG) -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DKELDO_SANITIZE=ON -DKELDO_WERROR=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: release
	@mkdir -p $(RUN_DIR)
	@cd $(RUN_DIR) && { test -f LEVEL.kld || ../release/keldo-tool make-sample-data .; }
	cd $(RUN_DIR) && ../release/keldo LEVEL.kld

test: debug
	cd $(DEBUG_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: release
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	@for b in $(RELEASE_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

# Builds for PREFIX (the man pages name the manual's place there) and installs; DESTDIR stages
# the install for a package.
install: deps
	@$(CMAKE_CONFIG) -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKELDO_BUILD_TESTS=OFF \
	  -DKELDO_BUILD_BENCH=ON -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target installables
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR)

# Removes what the last install put in place, and brings the desktop's caches up to date.
INSTALLED_PREFIX = $(shell sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' $(RELEASE_DIR)/CMakeCache.txt)
uninstall:
	@test -f $(RELEASE_DIR)/install_manifest.txt || { echo "uninstall: nothing was installed from $(RELEASE_DIR)" >&2; exit 1; }
	xargs -d '\n' rm -f < $(RELEASE_DIR)/install_manifest.txt
	-@rmdir --ignore-fail-on-non-empty "$(DESTDIR)$(INSTALLED_PREFIX)/share/doc/keldo" 2>/dev/null
	-@test -n "$(DESTDIR)" || ! command -v update-mime-database >/dev/null || \
	  update-mime-database "$(INSTALLED_PREFIX)/share/mime"
	-@test -n "$(DESTDIR)" || ! command -v update-desktop-database >/dev/null || \
	  update-desktop-database -q "$(INSTALLED_PREFIX)/share/applications"
	-@test -n "$(DESTDIR)" || ! command -v gtk-update-icon-cache >/dev/null || \
	  gtk-update-icon-cache -q -t -f "$(INSTALLED_PREFIX)/share/icons/hicolor"

# The manual's pictures, taken of the editor under a virtual display.
screenshots: release
	@scripts/install-deps screenshots
	scripts/screenshots $(RELEASE_DIR) docs/images

# The libFuzzer programs (clang, every library instrumented, ASan and UBSan), each run for
# FUZZ_SECONDS at once.
fuzz:
	@scripts/install-deps fuzz
	@$(CMAKE_CONFIG) -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKELDO_SANITIZE=ON -DKELDO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
