/*
 * Renders a screen through its widget and checks the painted pixels and the side effects of mouse,
 * key and clipboard commands. Each test feeds bytes into the screen with Feed, grabs the viewport
 * as an image and tests cells through the rectangles that CellRect(row, col) gives. What went to
 * the server is read from f.sent, and the message boxes shown are read from f.boxes. Settings are
 * changed on f.config between grabs, and the next grab shows them, so painting reads the config
 * every time.
 */
#include "MudScreenWidgetTest.h"

#include "UiFixture.h"
#include "ui/BackgroundPicture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

// Matches the {10, 20, 30} that the colour tests store as CLR_BACKGROUND.
const QColor TEST_BACKGROUND(10, 20, 30);

// True if any pixel of the cell, its right and bottom edges included, has the colour, which is
// enough to find a glyph's strokes.
bool CellHasColor(const QImage& image, const QRect& cell, const QColor& color) {
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixelColor(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

// True only if every pixel of the cell has the colour, as in a blank cell or one filled completely
// by a background.
bool CellIsOnly(const QImage& image, const QRect& cell, const QColor& color) {
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixelColor(x, y) != color) {
                return false;
            }
        }
    }
    return true;
}

// Press, one move and release make a drag, whereas a press and release at one point make a plain
// click.
void Drag(QWidget* viewport, QPoint from, QPoint to) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

void CMudScreenWidgetTest::PaintsCellsInTheirResolvedColors() {
    CScreenWindowFixture f;
    f.config.colors[CLR_BACKGROUND] = {10, 20, 30};
    // Columns 0-3 red, 5-8 bold green, 10-13 on a red background, from 14 on empty.
    f.Feed("\x1b[31mHHHH\x1b[0m \x1b[1;32mHHHH\x1b[0m \x1b[41m    \x1b[0m\r\n");
    // The cells are read from this one image, taken after the colours were set.
    QImage image = f.Grab();
    // Column 1 holds red text.
    const QRect red = f.widget->CellRect(0, 1);
    QVERIFY(CellHasColor(image, red, QColor(210, 0, 0)));
    // The glyph leaves the cell's top-left corner in the background colour, which later checks use
    // to see the cell's background.
    QCOMPARE(image.pixelColor(red.topLeft()), TEST_BACKGROUND);
    // Bold green is painted in the brighter (0, 255, 0) and not in the normal (0, 210, 0).
    QVERIFY(CellHasColor(image, f.widget->CellRect(0, 6), QColor(0, 255, 0)));
    QVERIFY(!CellHasColor(image, f.widget->CellRect(0, 6), QColor(0, 210, 0)));
    // The red-background cell holds only a space, so it is red all over.
    QVERIFY(CellIsOnly(image, f.widget->CellRect(0, 11), QColor(210, 0, 0)));
    // Column 30 is past the end of the text, and row 5 was never written.
    QVERIFY(CellIsOnly(image, f.widget->CellRect(0, 30), TEST_BACKGROUND));
    QVERIFY(CellIsOnly(image, f.widget->CellRect(5, 0), TEST_BACKGROUND));

    // With the colour table on, red text takes the table's entry.
    f.config.ColorCheck = 1;
    // The table entry replaces the normal red on the next grab.
    f.config.colors[CLR_RED] = {1, 2, 250};
    image = f.Grab();
    QVERIFY(CellHasColor(image, red, QColor(1, 2, 250)));

    // Selected cells: black on light grey; the cell after the selection its own colours.
    Drag(f.widget->viewport(), f.CellCentre(0, 1), f.CellCentre(0, 2));
    // The drag runs from the centre of column 1 to that of column 2.
    image = f.Grab();
    QCOMPARE(image.pixelColor(red.topLeft()), QColor(230, 230, 230));
    QVERIFY(CellHasColor(image, red, QColor(0, 0, 0)));
    QCOMPARE(image.pixelColor(f.widget->CellRect(0, 3).topLeft()), TEST_BACKGROUND);
    // Outside the selection the table colour still applies.
    QVERIFY(CellHasColor(image, f.widget->CellRect(0, 3), QColor(1, 2, 250)));
}

void CMudScreenWidgetTest::PerCellModeDrawsSmileysAndHilites() {
    CScreenWindowFixture f;
    f.config.Smileys = 1;
    const HiliteColors gold{{200, 150, 0}, {0, 0, 120}};
    // The lookup receives the row's text without the escape codes, since row 1 starts with a red
    // escape and still matches "Dragon".
    f.screen->SetHiliteLookup([&](std::string_view text) -> std::optional<HiliteColors> {
        if (text.starts_with("Dragon")) {
            return gold;
        }
        return std::nullopt;
    });
    f.Feed("a :) b\r\n\x1b[31mDragon\x1b[0m roars\r\n");
    // ":)" starts at column 2, and the rectangle is widened by SMILEY_EXTRA_WIDTH because the face
    // is drawn wider than one cell.
    const QRect smiley = f.widget->CellRect(0, 2);
    const QColor face(255, 220, 0);
    const QColor hiliteBack = ToQColor(gold.back);
    // Explicit set to 1 selects the per-cell mode named by the test.
    f.config.Explicit = 1;
    QImage image = f.Grab();
    QVERIFY(CellHasColor(image, smiley.adjusted(0, 0, SMILEY_EXTRA_WIDTH, 0), face));
    // The whole row takes the hilite's colours, whatever its own.
    QCOMPARE(image.pixelColor(f.widget->CellRect(1, 0).topLeft()), hiliteBack);
    QVERIFY(CellHasColor(image, f.widget->CellRect(1, 0), ToQColor(gold.text)));
    QVERIFY(!CellHasColor(image, f.widget->CellRect(1, 0), QColor(210, 0, 0)));
    // Column 9 is the second "a" of "Dragon roars", and it still has the hilite background.
    QCOMPARE(image.pixelColor(f.widget->CellRect(1, 9).topLeft()), hiliteBack);
    // Except where it is selected.
    Drag(f.widget->viewport(), f.CellCentre(1, 1), f.CellCentre(1, 2));
    // Columns 1 and 2 are now selected.
    image = f.Grab();
    QCOMPARE(image.pixelColor(f.widget->CellRect(1, 1).topLeft()), QColor(230, 230, 230));
    // Column 3, outside the selection, keeps the hilite background.
    QCOMPARE(image.pixelColor(f.widget->CellRect(1, 3).topLeft()), hiliteBack);

    // The fast mode draws neither.
    f.config.Explicit = 0;
    // With Explicit at 0 the row is painted in its own red, with no smiley and no hilite
    // background.
    image = f.Grab();
    QVERIFY(!CellHasColor(image, smiley.adjusted(0, 0, SMILEY_EXTRA_WIDTH, 0), face));
    QVERIFY(CellHasColor(image, f.widget->CellRect(1, 0), QColor(210, 0, 0)));
    QVERIFY(!CellHasColor(image, f.widget->CellRect(1, 4), hiliteBack));
}

void CMudScreenWidgetTest::DragSelectsAcrossRowsAndCopiesWithOneLineBreak() {
    CScreenWindowFixture f;
    f.Feed("first line here\r\nsecond line\r\n");
    // Both ends are included: the selection takes row 0 from column 6 to its last non-blank cell,
    // then row 1 up to column 5, "second".
    Drag(f.widget->viewport(), f.CellCentre(0, 6), f.CellCentre(1, 5));
    const QString expected = QStringLiteral("line here\r\nsecond");
    f.widget->CopySelection();
    // Rows are joined by a single \r\n, and trailing blanks are left out.
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // A successful copy shows no message box.
    QVERIFY(f.boxes.empty());

    QTemporaryDir dir;
    const QString path = dir.filePath("saved.txt");
    // The chooser takes the place of the file dialog and returns a fixed path.
    f.widget->SetSaveFileChooser([&] { return path; });
    f.widget->SaveSelection();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file holds the same text as the clipboard, as Latin-1 bytes.
    QCOMPARE(saved.readAll(), expected.toLatin1());

    // The directory does not exist, so opening the file fails and one error box is shown.
    f.widget->SetSaveFileChooser([&] { return dir.filePath("missing/saved.txt"); });
    f.widget->SaveSelection();
    QCOMPARE(f.boxes, std::vector<std::string>{"Unable to open file for writing. | Error..."});

    // A plain click clears the selection.
    QTest::mouseClick(f.widget->viewport(), Qt::LeftButton, {}, f.CellCentre(0, 1));
    // A click without a move clears the selection.
    QVERIFY(!f.screen->m_hasSelection);
}

void CMudScreenWidgetTest::EightBitControlsAreCopiedAsAStandIn() {
    CScreenWindowFixture f;
    // The literal is split because a C++ hex escape takes every hex digit that follows; joined,
    // "\x9b31" would be read as one escape.
    f.Feed("a\x9b"
           "31mb\x85\xa0\r\n");
    f.widget->SelectAll();
    f.widget->CopySelection();
    // The 0x9b and 0x85 bytes come out as '?', so "31m" stays as plain text, while 0xa0 is kept as
    // U+00A0.
    QCOMPARE(QGuiApplication::clipboard()->text().left(7), QStringLiteral("a?31mb?"));
    QCOMPARE(QGuiApplication::clipboard()->text().at(7), QChar(0xa0));

    QTemporaryDir dir;
    const QString path = dir.filePath("saved.txt");
    f.widget->SetSaveFileChooser([&] { return path; });
    f.widget->SaveSelection();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file has the same '?' replacements, and 0xa0 is kept as one byte.
    QVERIFY(saved.readAll().startsWith("a?31mb?\xa0"));
}

void CMudScreenWidgetTest::Utf8TextIsPaintedCopiedPastedAndTyped() {
    CScreenWindowFixture f;
    // With Utf8 on, each multi-byte sequence becomes one character, and a wide one takes two
    // cells.
    f.config.modern.Utf8 = 1;
    f.config.colors[CLR_BACKGROUND] = {10, 20, 30};
    f.Feed("\xd0\x96\xe2\x94\x80\xe6\x97\xa5H\r\n"); // Ж─日H, 日 over two cells
    const QImage image = f.Grab();
    const QColor text(128, 128, 128);
    // The wide character (drawn only with a font that has it) moves H to column 4.
    for (const int col : {0, 1, 4}) {
        QVERIFY2(CellHasColor(image, f.widget->CellRect(0, col), text),
                 qPrintable(QString::number(col)));
    }
    // Column 5, after the H, is empty.
    QVERIFY(CellIsOnly(image, f.widget->CellRect(0, 5), TEST_BACKGROUND));

    f.widget->SelectAll();
    f.widget->CopySelection();
    // The clipboard receives the decoded characters.
    QCOMPARE(QGuiApplication::clipboard()->text().left(4), QStringLiteral(u"\u0416\u2500\u65e5H"));

    QGuiApplication::clipboard()->setText(QStringLiteral(u"\u0436!"));
    // A paste sends the clipboard text encoded as UTF-8.
    f.widget->PasteToMud(false);
    f.widget->setFocus();
    QTest::sendKeyEvent(QTest::Press, f.widget.get(), Qt::Key_A, QStringLiteral(u"\u00e9"),
                        Qt::NoModifier);
    // The paste and the typed key each give one send.
    QCOMPARE(f.sent.size(), std::size_t{2});
    QCOMPARE(f.sent[0].text, "\xd0\xb6!");
    // The typed é is sent as its two UTF-8 bytes.
    QCOMPARE(f.sent[1].text, "\xc3\xa9");
}

void CMudScreenWidgetTest::CommandsWithoutASelectionSayNothingIsSelected() {
    CScreenWindowFixture f;
    f.Feed("some text\r\n");
    f.widget->CopySelection();
    f.widget->SelectedToMud(false);
    f.widget->SaveSelection();
    const std::string box = "Nothing selected. | Error...";
    // Each of the three commands shows the same box once.
    QCOMPARE(f.boxes, (std::vector<std::string>{box, box, box}));
    // SelectedToMud without a selection sends nothing.
    QVERIFY(f.sent.empty());
}

void CMudScreenWidgetTest::PasteAndSelectedTextGoStraightToTheServer() {
    CScreenWindowFixture f;
    // Forced: even a screen that never answers the server sends what the user pastes.
    f.screen->m_noReplies = true;
    QGuiApplication::clipboard()->setText("kill rat");
    // With false the paste is sent raw and echoed, and with true it is not raw.
    f.widget->PasteToMud(false);
    f.widget->PasteToMud(true);
    f.Feed("say hello\r\n");
    f.widget->SelectAll();
    // The selected row is sent with its \r\n, and not raw.
    f.widget->SelectedToMud(true);
    QGuiApplication::clipboard()->clear();
    // An empty clipboard sends nothing, so the count stays at three.
    f.widget->PasteToMud(false);
    QCOMPARE(f.sent.size(), std::size_t{3});
    QCOMPARE(f.sent[0].text, "kill rat");
    QVERIFY(f.sent[0].raw && f.sent[0].echo);
    QVERIFY(!f.sent[1].raw);
    QCOMPARE(f.sent[2].text, "say hello\r\n");
    QVERIFY(!f.sent[2].raw);
}

void CMudScreenWidgetTest::TypedCharactersAreSentOneByOne() {
    CScreenWindowFixture f;
    f.widget->setFocus();
    // Each character is sent on its own as it is typed.
    QTest::keyClicks(f.widget.get(), "n!");
    // Tab is typed too, not a move to another widget.
    QTest::keyClick(f.widget.get(), Qt::Key_Tab);
    QCOMPARE(f.sent.size(), std::size_t{3});
    QCOMPARE(f.sent[0].text, "n");
    QCOMPARE(f.sent[1].text, "!");
    QCOMPARE(f.sent[2].text, "\t");
    // Typed characters are sent raw and without echo.
    QVERIFY(f.sent[0].raw && !f.sent[0].echo);

    f.screen->m_noReplies = true;
    QTest::keyClicks(f.widget.get(), "x");
    // While m_noReplies is set, typing sends nothing, so the count stays at three.
    QCOMPARE(f.sent.size(), std::size_t{3});
}

void CMudScreenWidgetTest::ScrollsBackAndANewLineReturnsToLive() {
    CScreenWindowFixture f;
    // A hundred lines are more than fit, so the buffer has rows to scroll back over.
    for (int i = 0; i < 100; ++i) {
        f.Feed("line " + std::to_string(i) + "\r\n");
    }
    QScrollBar* bar = f.widget->verticalScrollBar();
    const int live = f.screen->m_baseRow;
    // When live, the bar's maximum and value both equal the base row.
    QCOMPARE(bar->maximum(), live);
    QCOMPARE(bar->value(), live);

    f.widget->setFocus();
    // PageUp moves back by VisRows rows and marks the screen as scrolled back.
    QTest::keyClick(f.widget.get(), Qt::Key_PageUp);
    QVERIFY(f.screen->m_scrolledBack);
    QCOMPARE(f.screen->m_baseRow, live - f.screen->VisRows);
    QCOMPARE(bar->value(), f.screen->m_baseRow);

    QTest::keyClick(f.widget.get(), Qt::Key_Up);
    QCOMPARE(f.screen->m_baseRow, live - f.screen->VisRows - 1);
    // One step of the bar moves forward by one row, undoing the Up key.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(f.screen->m_baseRow, live - f.screen->VisRows);
    QCOMPARE(bar->value(), f.screen->m_baseRow);

    // An angle delta of -120 is one notch toward the user, which moves forward three rows.
    QWheelEvent wheel(QPointF(5, 5), f.widget->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.widget->viewport(), &wheel);
    QCOMPARE(f.screen->m_baseRow, live - f.screen->VisRows + 3);

    // A new line returns to live, and the base row is one past the old live row because one line
    // was added.
    f.Feed("fresh\r\n");
    QVERIFY(!f.screen->m_scrolledBack);
    QCOMPARE(f.screen->m_baseRow, live + 1);
    QCOMPARE(bar->value(), f.screen->m_baseRow);
    QCOMPARE(bar->maximum(), f.screen->m_baseRow);
}

void CMudScreenWidgetTest::SmoothScrollGlidesNewLinesIntoPlace() {
    for (const bool smooth : {false, true}) {
        CScreenWindowFixture f;
        f.config.Smooth = smooth ? 1 : 0;
        // Five lines more than ROWS fill the screen so that every later line scrolls it.
        for (int i = 0; i < CScreenWindowFixture::ROWS + 5; ++i) {
            f.Feed("line " + std::to_string(i) + "\r\n");
        }
        // Any glide left over from filling the screen must end before the test measures.
        QTRY_COMPARE(f.widget->SmoothScrollOffset(), 0);

        f.Feed("one more\r\n");
        // The grab is taken at once, while the new line is still one row low.
        const QImage moving = f.Grab();
        if (!smooth) {
            QCOMPARE(f.widget->SmoothScrollOffset(), 0);
            // Without smoothing a new line is placed at once, with no offset.
            continue;
        }
        // The rows start a row lower, where they were, and come to rest in place.
        QCOMPARE(f.widget->SmoothScrollOffset(), f.screen->ChHeight);
        // The glide must end within 1000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(f.widget->SmoothScrollOffset(), 0, 1000);
        const QImage rest = f.Grab();
        QVERIFY(moving != rest);
        const QRect firstRow(0, 0, f.widget->viewport()->width(), f.screen->ChHeight);
        // The band one row down in the moving image matches the top row at rest, so only the
        // offset differs.
        QCOMPARE(moving.copy(firstRow.translated(0, f.screen->ChHeight)), rest.copy(firstRow));

        // A flood never lags more than one row behind.
        for (int i = 0; i < 10; ++i) {
            // Ten lines arrive at once.
            f.Feed("flood\r\n");
        }
        // The offset stays at one cell height and does not add up to ten rows.
        QCOMPARE(f.widget->SmoothScrollOffset(), f.screen->ChHeight);
        // Looking back stops the gliding at once.
        f.screen->PageUp(true, 1);
        // Scrolling back sets the offset to 0 at once.
        QCOMPARE(f.widget->SmoothScrollOffset(), 0);
    }
}

void CMudScreenWidgetTest::ClickOnAnAddressOpensIt() {
    CScreenWindowFixture f;
    f.config.UrlAware = 1;
    f.Feed("see http://example.org/x now\r\n");
    std::vector<QString> opened;
    bool opens = true;
    f.widget->SetUrlOpener([&](const QString& url) {
        opened.push_back(url);
        return opens;
    });
    // "see " takes four columns, so column 8 lies inside the address that starts at column 4.
    QTest::mouseClick(f.widget->viewport(), Qt::LeftButton, {}, f.CellCentre(0, 8));
    QCOMPARE(opened, std::vector<QString>{"http://example.org/x"});
    // A click on an address does not start a selection.
    QVERIFY(!f.screen->m_selecting);
    QVERIFY(f.boxes.empty());

    opens = false;
    QTest::mouseClick(f.widget->viewport(), Qt::LeftButton, {}, f.CellCentre(0, 8));
    // When the opener fails, an error box is shown.
    QCOMPARE(f.boxes, std::vector<std::string>{"Unable to launch web browser. | Error..."});

    f.config.UrlAware = 0;
    f.Feed("again http://example.org/y\r\n");
    // With UrlAware off, a press on an address starts a selection and the opener is not called, so
    // the count stays at two.
    QTest::mousePress(f.widget->viewport(), Qt::LeftButton, {}, f.CellCentre(1, 8));
    QVERIFY(f.screen->m_selecting);
    QCOMPARE(opened.size(), std::size_t{2});
    // Released so that the next click starts from no drag.
    QTest::mouseRelease(f.widget->viewport(), Qt::LeftButton, {}, f.CellCentre(1, 8));

    // An address with characters beyond ASCII on a UTF-8 screen opens with them.
    f.config.UrlAware = 1;
    f.config.modern.Utf8 = 1;
    f.Feed("http://example.org/caf\xc3\xa9 x\r\n");
    // The address ends at the space, and the é is kept as one character in it.
    QTest::mouseClick(f.widget->viewport(), Qt::LeftButton, {}, f.CellCentre(2, 4));
    QCOMPARE(opened.back(), QString::fromUtf8("http://example.org/caf\xc3\xa9"));
}

void CMudScreenWidgetTest::CursorAndPauseFrameAreDrawnOverTheText() {
    CScreenWindowFixture f;
    f.Feed("prompt> ");
    // The cursor sits after "prompt> ", which is eight columns long.
    const QRect cursor = f.widget->CellRect(f.screen->m_cursorRow, f.screen->m_cursorCol);
    const QColor normal(128, 128, 128);
    const QColor black(0, 0, 0);
    QCOMPARE(cursor.left(), 8 * f.screen->ChWidth);

    f.config.CursorNone = 0;
    f.config.CursorBlock = 1; // block: the whole cell
    // Each BlinkCursor call switches the cursor on or off: the first fills the cell with the
    // normal grey, and the second leaves it black.
    f.screen->BlinkCursor();
    QVERIFY(CellIsOnly(f.Grab(), cursor, normal));
    f.screen->BlinkCursor();
    QVERIFY(CellIsOnly(f.Grab(), cursor, black));
    f.config.CursorBlock = 0;
    f.config.CursorLine = 1; // line: the bottom quarter only
    // The third call shows the cursor again, now as a line.
    f.screen->BlinkCursor();
    QImage image = f.Grab();
    // Only the bottom rows are grey, and the top stays black.
    QCOMPARE(image.pixelColor(cursor.left(), cursor.bottom()), normal);
    QCOMPARE(image.pixelColor(cursor.left(), cursor.top()), black);

    f.screen->TogglePause();
    f.Feed("held text\r\n");
    image = f.Grab();
    // While paused, a red frame is drawn at the left edge, and the middle of the view stays black.
    QCOMPARE(image.pixelColor(0, image.height() / 2), QColor(210, 0, 0));
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), black);
    f.screen->TogglePause();
    // Unpausing removes the frame.
    QCOMPARE(f.Grab().pixelColor(0, image.height() / 2), black);
}

void CMudScreenWidgetTest::TiledBackgroundWinsOverCentred() {
    QTemporaryDir dir;
    const QString path = dir.filePath("bg.png");
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    QVERIFY(tile.save(path));
    CBackgroundPicture picture;
    QVERIFY(picture.Load(path));
    // A 4x4 red tile is repeated out to the far corner (9, 9).
    const QImage tiled = picture.Compose(QSize(10, 10), Qt::black, {true, true, false});
    QCOMPARE(tiled.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(tiled.pixelColor(9, 9), QColor(Qt::red));
    const QImage centred = picture.Compose(QSize(10, 10), Qt::black, {false, true, true});
    // Centred, the single copy lies at (3, 3) to (6, 6), since (10 - 4) / 2 = 3, so the corner
    // keeps the black fill and (5, 5) is red.
    QCOMPARE(centred.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(centred.pixelColor(5, 5), QColor(Qt::red));
    // Loading a file that does not exist returns false.
    QVERIFY(!picture.Load(dir.filePath("none.png")));
}
