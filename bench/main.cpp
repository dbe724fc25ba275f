// Tessary's benchmarks: every figure is the library's cost over a baseline measured in the
// same run (ours / baseline), so the machine's speed cancels out. See README, Performance.
//
//   tessary_bench [--quick] [--rounds N] [--chart FILE] [--no-callgrind] [benchmark flags]
//   tessary_bench --check BUDGETS
//   (--quick: one round of short runs; BENCH_VERBOSE=1 prints every round, BENCH_KEEP_CALLGRIND=1
//   keeps the callgrind dumps)
//
// Prints "ratio <name> <value>", "extra-instructions <name> <value>" and
// "extra-allocations <name> <value>" lines, then a table. --check times nothing: it holds the
// instruction and allocation counts and the ground buffers' bytes to the budget file's rows,
// and exits 1 when any row fails.
#include "Allocations.h"
#include "Callgrind.h"
#include "Chart.h"
#include "Checks.h"
#include "Comparisons.h"
#include "Gate.h"
#include "Meters.h"
#include "Output.h"
#include "Rigs.h"
#include "Storage.h"

#include "Standin.h"
#include "Vesk/Scene.h"
#include "Vesk/System.h"

#include <benchmark/benchmark.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Bench;

namespace {

struct Options
{
    bool quick = false;
    bool callgrind = true;
    bool callgrindChild = false;
    int rounds = 7;
    QString chart;
    QString budgets; // --check
};

} // namespace

int main(int argc, char **argv)
{
    Options options;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick")
            options.quick = true;
        else if (a == "--no-callgrind")
            options.callgrind = false;
        else if (a == "--callgrind-child")
            options.callgrindChild = true;
        else if (a == "--rounds" && i + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--chart" && i + 1 < argc)
            options.chart = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--check" && i + 1 < argc)
            options.budgets = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (options.quick)
        options.rounds = 1;

    // Texture storage (Mesa clears it on allocation) always comes fresh from the kernel. With
    // glibc's sliding threshold a 33 MB texture would come from the heap or from mmap depending
    // on what was freed before it, and the side that happened to reuse pages would look cheap.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    int restCount = int(rest.size());
    rest.push_back(nullptr);

    QApplication app(restCount, rest.data());
    // The kernel as a real one runs: no journal, and the world's own drawing (the stand-in's
    // picture) is not part of the bridge's cost.
    Standin::setJournalEnabled(false);
    Standin::setWorldDrawingEnabled(false);

    if (options.callgrindChild)
        return callgrindChild();
    if (!options.budgets.isEmpty())
        return runGate(options.budgets);

    benchmark::Initialize(&restCount, rest.data());
    const double timeScale = options.quick ? 0.05 : 1.0;

    // Input.
    InputRig oursInput(true, 0);
    InputRig baseInput(false, 640);
    if (!checkInput(baseInput, "bare item") || !checkInput(oursInput, "World"))
        return 1;
    std::vector<Comparison> comparisons;
    for (Path path : { Path::View, Path::Direct }) {
        for (InputCase c : allInputCases) {
            Comparison cmp;
            cmp.name = "input-" + inputRowName(c, path);
            cmp.label
                = std::string(path == Path::View ? "input via view, " : "input at item, ") + inputCaseName(c);
            cmp.ours = inputBody(oursInput, c, path);
            cmp.base = inputBody(baseInput, c, path);
            cmp.minTime = 0.05;
            cmp.manual = inputCasePartial(c);
            cmp.goal = path == Path::View ? 1.05 : 0;
            comparisons.push_back(std::move(cmp));
        }
    }

    // Frames, ground buffers and scaling share one GL viewport.
    GlRig gl(frameSize);
    Vesk::System *system = Vesk::System::instance();
    system->init();
    const QRectF frameRect(0, 0, frameSize.width(), frameSize.height());
    const QRect bracket(0, 0, frameSize.width(), frameSize.height());
    FrameScenes frames(frameRect);
    // One repaint of the scene, after one untimed repaint that follows switching to it. The
    // library's side is bracketed by the paint bracket, as a host places it.
    auto timedFrame = [&](QGraphicsScene *scene, bool ours) {
        if (gl.view().scene() != scene) {
            gl.show(scene);
            gl.repaint();
        }
        ClockMeter clock;
        clock.begin();
        if (ours)
            system->enterPaint(bracket);
        gl.repaint();
        if (ours)
            system->leavePaint(bracket);
        clock.end();
        return clock.seconds();
    };
    if (!checkFrame(gl, frames))
        return 1;
    {
        Comparison cmp;
        cmp.name = "frame";
        cmp.label = "frame repaint " + sizeName(frameSize);
        cmp.pairStep
            = [&](bool ours) { return timedFrame(ours ? frames.ours.get() : frames.plain.get(), ours); };
        cmp.pairs = options.quick ? 4 : 301;
        cmp.goal = 1.05;
        comparisons.push_back(std::move(cmp));
    }

    HandGround hand;
    for (const QSize &size : groundSizes) {
        Comparison cmp;
        cmp.name = "ground-" + sizeName(size);
        cmp.label = "resizeGroundBuffer " + sizeName(size);
        cmp.goal = 1.05;
        // Rebuilding is mostly the kernel handing out and Mesa clearing fresh pages, which
        // drifts with the machine's memory state; pairs keep both sides on the same state.
        cmp.pairStep = [&, size](bool ours) {
            gl.makeCurrent();
            ClockMeter clock;
            clock.begin();
            if (ours)
                system->resizeGroundBuffer(size.width(), size.height());
            else
                hand.rebuild(size.width(), size.height());
            clock.end();
            return clock.seconds();
        };
        cmp.pairs = options.quick ? 2 : (size.width() > 2000 ? 24 : 60);
        comparisons.push_back(std::move(cmp));
    }
    std::vector<std::unique_ptr<ScalingScenes>> scaling;
    const std::size_t firstScaling = comparisons.size();
    for (int count : scalingCounts) {
        scaling.emplace_back(new ScalingScenes(frameRect, count));
        ScalingScenes *s = scaling.back().get();
        Comparison paint;
        paint.name = "scaling-" + std::to_string(count);
        paint.label = "repaint, " + std::to_string(count) + " host items";
        paint.pairStep = [&, s](bool ours) {
            return timedFrame(ours ? static_cast<QGraphicsScene *>(s->ours.get()) : s->plain.get(), ours);
        };
        paint.pairs = options.quick ? 2 : (count > 5000 ? 15 : 51);
        paint.units = count;
        comparisons.push_back(std::move(paint));

        // Hover moves over a gap in the grid: the hit test that finds the world.
        auto hover = [&, s](QGraphicsScene *scene) {
            return [&, s, scene](benchmark::State &state) {
                gl.show(scene);
                bool flip = false;
                auto move = [&] {
                    flip = !flip;
                    const QPointF p = s->gap + QPointF(flip ? 0 : 1, 0);
                    const QPointF g = p + QPointF(gl.view().viewport()->mapToGlobal(QPoint(0, 0)));
                    QMouseEvent event(QEvent::MouseMove, p, p, g, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(gl.view().viewport(), &event);
                };
                for (int i = 0; i < 20; ++i)
                    move();
                for (auto _ : state)
                    move();
            };
        };
        Comparison hit;
        hit.name = "hit-test-" + std::to_string(count);
        hit.label = "hover move, " + std::to_string(count) + " host items";
        hit.ours = hover(s->ours.get());
        hit.base = hover(s->plain.get());
        hit.minTime = 0.1;
        comparisons.push_back(std::move(hit));
    }

    runRounds(comparisons, options.rounds, timeScale);
    runPairs(comparisons);
    hand.release();
    gl.makeCurrent();
    system->resizeGroundBuffer(1, 1);

    // Allocations per event, counted on this thread only.
    const std::vector<CountRow> allocRows
        = countAllocations(oursInput, baseInput, options.quick ? 100 : 1000);

    gl.makeCurrent();
    const std::vector<BytesRow> bytesRows = groundStorage(system);
    system->exit();

    // Instructions, from a run of this program under callgrind.
    std::map<std::string, double> instructions;
    QString callgrindError;
    if (options.callgrind) {
        std::fprintf(stderr, "bench: counting instructions under callgrind (takes a minute)\n");
        instructions = runCallgrind(QCoreApplication::applicationFilePath(), &callgrindError);
    } else {
        callgrindError = QStringLiteral("skipped (--no-callgrind)");
    }

    printRounds(comparisons);
    printResults(comparisons, bytesRows, instructionRows(instructions), allocRows, callgrindError);
    if (!options.chart.isEmpty())
        writeScalingChart(options.chart, comparisons, firstScaling);
    return 0;
}
