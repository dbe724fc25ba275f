// The installed stand-in component: its control API sees the kernel context a Device creates.
#include <Vesk/Device.h>

#include <Standin.h>

#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The journal is compared whole with the expected list, so the reset comes before the Device
    // is built and nothing but reading follows: an entry too many, one missing or two swapped each
    // fail the check.
    Standin::reset();
    Vesk::Device device;
    const QStringList expected { "KoDi::Context(#1,share=null)", "KoDi::Context::makeCurrent(#1)" };
    const QStringList journal = Standin::journal();
    if (journal != expected || Standin::currentContext() != device.getDiContext()) {
        std::printf(
            "consumer_standin: the stand-in's journal: %s\n", qPrintable(journal.join(QLatin1String("; "))));
        return 1;
    }
    std::puts("consumer_standin: the stand-in made the Device's kernel context current");
    return 0;
}
