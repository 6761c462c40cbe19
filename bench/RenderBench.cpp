// Time to paint a full 50 x 132 page of varied colours offscreen, in the fast mode and
// in the per-cell mode. A plain timed loop: run it, read the figures.
#include "common/RecordingUiHost.h"
#include "platform/ReplySink.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "ui/MudScreenWidget.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int PAGE_ROWS = 50;
constexpr int PAGE_COLUMNS = 132;
// Each mode's figure is the mean over this many timed frames.
constexpr int FRAMES = 200;
// These frames are rendered but not timed.
constexpr int WARMUP_FRAMES = 10;
// A fixed seed gives every run and both modes the same page.
constexpr unsigned SEED = 42;
// The longest run in cells, counting its trailing space.
constexpr int MAX_RUN = 12;

// A page of words in changing colours, bold, backgrounds and reverse video.
std::string MakePage() {
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> colour(30, 37);
    std::uniform_int_distribution<int> back(40, 47);
    std::uniform_int_distribution<int> run(1, MAX_RUN);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> style(0, 5);
    std::string page;
    for (int row = 0; row < PAGE_ROWS; ++row) {
        int col = 0;
        // Rows stop one cell short, filling at most 131 of the 132 columns.
        while (col < PAGE_COLUMNS - 1) {
            const int s = style(random);
            // Every run starts with a reset, so no style carries over from the previous run.
            page += "\x1b[0;" + std::to_string(colour(random));
            // Styles 0, 1 and 2 add bold, a background and reverse video. Styles 3 to 5 add
            // nothing, so half the runs are plain colour.
            page += s == 0   ? ";1"
                    : s == 1 ? ";" + std::to_string(back(random))
                    : s == 2 ? ";7"
                             : "";
            page += "m";
            // The run is clamped to the row's end. For example, at col 125 a drawn 12 becomes 6.
            const int n = std::min(run(random), PAGE_COLUMNS - 1 - col);
            for (int i = 0; i < n; ++i) {
                // The run's last cell is a space, so a run of 5 is four letters and a gap.
                page += static_cast<char>(i + 1 == n ? ' ' : letter(random));
            }
            col += n;
        }
        page += "\r\n";
    }
    return page;
}

// Renders the widget into an image of the same size. The untimed warm-up comes first, then the
// mean milliseconds of the timed frames.
double MillisecondsPerFrame(QWidget* viewport) {
    QImage image(viewport->size(), QImage::Format_RGB32);
    for (int i = 0; i < WARMUP_FRAMES; ++i) {
        viewport->render(&image);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        viewport->render(&image);
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / FRAMES;
}

} // namespace

int main(int argc, char* argv[]) {
    // Falls back to the offscreen platform only when the caller set none, so the bench runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    CZezConfig config;
    CRecordingUiHost ui;
    CMudScreen screen(config);
    screen.ApplyScrollLines();
    CMudScreenWidget widget(screen, config, ui);
    // 132 cells plus the scrollbar's width, so the viewport itself holds the full 132 columns.
    widget.resize(PAGE_COLUMNS * screen.ChWidth + widget.verticalScrollBar()->sizeHint().width(),
                  PAGE_ROWS * screen.ChHeight);
    widget.show();
    // Handles the pending show and resize events before the page is added.
    QApplication::processEvents();
    screen.AddText(MakePage());
    // Prints the page the screen actually took, to compare with 50 x 132.
    std::printf("page %d x %d cells of %d x %d pixels\n", screen.VisRows, screen.VisCols,
                screen.ChWidth, screen.ChHeight);

    // Explicit 0 is timed as the fast mode and 1 as per-cell, both painting the same page.
    config.Explicit = 0;
    std::printf("fast mode:     %.3f ms per frame\n", MillisecondsPerFrame(widget.viewport()));
    config.Explicit = 1;
    std::printf("per-cell mode: %.3f ms per frame\n", MillisecondsPerFrame(widget.viewport()));
    return 0;
}
