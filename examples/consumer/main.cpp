// Creates a viewport device through the installed package and checks that it got its
// kernel context.
#include <Vesk/Device.h>
#include <Vesk/System.h>

#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Vesk::Device device;
    const bool ok = device.getDiContext() != nullptr && Vesk::System::instance() != nullptr;
    std::puts(ok ? "consumer: Vesk::Device has its kernel context" : "consumer: no kernel context");
    return ok ? 0 : 1;
}
