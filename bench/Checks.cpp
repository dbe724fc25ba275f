/*
 * Confirms before timing that the rigs do real work, by comparing counters and a journal from
 * before and after a few steps or one repaint.
 */
#include "Checks.h"

#include "Rigs.h"

#include "Standin.h"
#include "Vesk/Scene.h"

#include <QtCore/QStringList>

#include <cstdint>
#include <cstdio>

namespace Bench {

bool checkInput(InputRig &rig, const char *side)
{
    bool ok = true;
    for (Path path : { Path::View, Path::Direct }) {
        for (InputCase c : allInputCases) {
            Meter idle;
            rig.prepare(c, path);
            // The counter runs on across cases, so only its change matters. Two steps are made,
            // and one delivery between them is enough to pass.
            const std::uint64_t before = delivered;
            rig.step(c, path, idle);
            rig.step(c, path, idle);
            rig.finish(c, path);
            if (delivered == before) {
                std::fprintf(stderr, "bench: %s %s (%s) reached no handler\n", side, inputCaseName(c),
                    path == Path::View ? "view" : "direct");
                ok = false;
            }
        }
    }
    return ok;
}

bool checkFrame(GlRig &gl, FrameScenes &frames)
{
    // The journal is switched on before the scene is shown but cleared after it, so entries caused
    // by showing are not taken for the repaint's.
    Standin::setJournalEnabled(true);
    gl.show(frames.ours.get());
    Standin::clearJournal();
    gl.repaint();
    const QStringList journal = Standin::journal();
    Standin::setJournalEnabled(false);
    gl.show(frames.plain.get());
    // Read after the scene is shown, so that paints made while showing it do not count towards the
    // one expected.
    const int paints = frames.plainItem->paints;
    gl.repaint();
    if (journal.count(QStringLiteral("diDrawWorld()")) != 1
        || !journal.contains(QStringLiteral("diEchoOff()"))
        || !journal.contains(QStringLiteral("diEchoResume()")) || frames.plainItem->paints != paints + 1) {
        std::fprintf(stderr, "bench: a repaint did not paint what it should:\n%s\n",
            qPrintable(journal.join(QLatin1Char('\n'))));
        return false;
    }
    return true;
}

} // namespace Bench
