# Shared by run.sh and test.sh: installs the Debian packages the project needs.
PULSE_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-svg-dev \
qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n fonts-wqy-microhei \
libqcustomplot-dev libqcustomplot2.1-qt6 \
libxlsxwriter-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev \
libgl-dev locales poppler-utils xvfb xauth zlib1g-dev"

pulse_install_packages() {
    local missing=""
    for p in $PULSE_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
            missing="$missing $p"
        fi
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        local SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO apt-get update
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
    fi
    # A comma-decimal locale for the locale test; the test skips itself if this fails.
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
        local SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        if [ -f /etc/locale.gen ]; then
            $SUDO sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
            grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
            $SUDO locale-gen >/dev/null 2>&1 || echo "note: ru_RU.UTF-8 could not be generated"
        fi
    fi
}

pulse_jobs() {
    nproc 2>/dev/null || echo 2
}
