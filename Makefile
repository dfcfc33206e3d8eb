# Vellaro: two commands, `make run` and `make test`.

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
BUILD_TYPE ?= RelWithDebInfo

PACKAGES := g++ cmake ninja-build qt6-base-dev qt6-translations-l10n \
            fonts-liberation fonts-liberation2 fonts-dejavu-core \
            xvfb xauth poppler-utils

.PHONY: run test test-sanitize bench deps build build-sanitize clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Paquets manquants :$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; \
	  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then SUDO="sudo"; \
	  else \
	    echo "Impossible d'installer les paquets (ni root ni sudo). Lancez :"; \
	    echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq$$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The information texts are read from the working folder, so Vellaro runs in data/.
run: build
	cd data && ../$(BUILD)/vellaro

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

$(SAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLARO_SANITIZE=ON

build-sanitize: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD)

test-sanitize: build-sanitize
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure

bench: build
	./$(BUILD)/bench/vellaro-bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
