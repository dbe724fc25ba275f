// Creates a viewport device through the installed package and checks that it got its
// kernel context, and that the headers are of the package's version.
#include <Vesk/Device.h>
#include <Vesk/System.h>
#include <Vesk/Version.h>

#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>

static_assert(TESSARY_VERSION_CHECK(0, 1, 0) == 0x000100, "major, minor, patch: one byte each");
static_assert(TESSARY_VERSION_CHECK(1, 0, 0) > TESSARY_VERSION_CHECK(0, 255, 255), "major decides first");
static_assert(TESSARY_VERSION_CHECK(0, 2, 0) > TESSARY_VERSION_CHECK(0, 1, 9), "then minor");

int main(int argc, char **argv)
{
    const bool version = std::strcmp(TESSARY_VERSION_STRING, PACKAGE_VERSION) == 0
        && TESSARY_VERSION
            == TESSARY_VERSION_CHECK(PACKAGE_VERSION_MAJOR, PACKAGE_VERSION_MINOR, PACKAGE_VERSION_PATCH);
    if (!version) {
        std::printf(
            "consumer: Vesk/Version.h says %s, the package %s\n", TESSARY_VERSION_STRING, PACKAGE_VERSION);
        return 1;
    }

    QApplication app(argc, argv);
    Vesk::Device device;
    const bool ok = device.getDiContext() != nullptr && Vesk::System::instance() != nullptr;
    std::puts(ok ? "consumer: Vesk::Device has its kernel context" : "consumer: no kernel context");
    return ok ? 0 : 1;
}
