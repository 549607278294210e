# Shared by ./play, ./test and ./sim: installs the Debian packages the build needs and
# picks the number of build jobs. Sourced, not run.

RUMBLOX_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
    libglfw3-dev libgles-dev libegl-dev libopenal-dev libstb-dev fonts-dejavu-core
    emscripten xvfb xauth chromium clang-format
)

rumblox_install_packages() {
    local missing=()
    local pkg
    for pkg in "${RUMBLOX_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    # Node.js may come from another vendor whose package bundles npm (and conflicts with
    # Debian's npm): the commands are what matter.
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "== installing Debian packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# npm ci only when the installed playwright-core differs from the lock file's.
rumblox_install_node_modules() {
    local want have
    want=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
    have=$(node -p "try { require('./node_modules/playwright-core/package.json').version } catch (e) { '' }")
    if [[ "$want" != "$have" ]]; then
        echo "== npm ci (playwright-core $want)"
        npm ci --no-audit --no-fund
    fi
}

RUMBLOX_JOBS=$(nproc 2>/dev/null || echo 2)

# The web toolchain runs node scripts that need Debian's node modules.
export NODE_PATH=/usr/share/nodejs
