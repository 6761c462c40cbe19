/*
 * Sends key events to the session window's input line and checks the text it shows, what reaches
 * the server sink, and the screen's scroll state. Keystrokes are scripted as a list of Stroke
 * values that Play sends in order. A stroke with Qt::Key_unknown is typed character by character,
 * and any other stroke is sent as one press and one release. The data-driven test runs each row in
 * a fresh session fixture with NPNav on and one function-key slot set.
 */
#include "InputLineWidgetTest.h"

#include "SessionFixture.h"
#include "ui/InputLineWidget.h"

#include <QApplication>
#include <QClipboard>

// A script of key presses: text is typed character by character, named keys between.
struct Stroke {
    // Key_unknown marks a stroke whose text is typed; for any other key, text is what the key
    // event carries.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
// Registers Stroke with the meta-type system so that QList<Stroke> can be a QTest data column.
Q_DECLARE_METATYPE(Stroke)

namespace {

Stroke Type(const char* text) {
    return {Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(text)};
}
Stroke Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* text = "") {
    return {key, modifiers, QString::fromLatin1(text)};
}

// Press and release are sent separately so the widget sees a full keystroke with the stroke's
// modifiers on both events.
void Play(QWidget* widget, const QList<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) {
        if (stroke.key == Qt::Key_unknown) {
            QTest::keyClicks(widget, stroke.text);
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, stroke.key, stroke.text, stroke.modifiers);
            QTest::sendKeyEvent(QTest::Release, widget, stroke.key, stroke.text, stroke.modifiers);
        }
    }
}

// Return carries "\r" text, like a real Enter key event.
const Stroke ENTER = Key(Qt::Key_Return, Qt::NoModifier, "\r");

} // namespace

void CInputLineWidgetTest::KeysReachTheModelAndTheServer_data() {
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");

    QTest::newRow("typed line") << QList<Stroke>{Type("north"), ENTER} << "north\n"
                                << "";
    // nrth, then three Lefts put the cursor after n, o makes north, and End, x, Backspace leave
    // north to be sent.
    QTest::newRow("editing keys") << QList<Stroke>{Type("nrth"),
                                                   Key(Qt::Key_Left),
                                                   Key(Qt::Key_Left),
                                                   Key(Qt::Key_Left),
                                                   Type("o"),
                                                   Key(Qt::Key_End),
                                                   Type("x"),
                                                   Key(Qt::Key_Backspace, Qt::NoModifier, "\b"),
                                                   ENTER}
                                  << "north\n"
                                  << "";
    QTest::newRow("tab stays in the line")
        << QList<Stroke>{Type("look"), Key(Qt::Key_Home), Key(Qt::Key_Tab, Qt::NoModifier, "\t"),
                         Type("s"), ENTER}
        << "looks\n"
        << "";
    // With NPNav on, keypad 8 sends north at once, and the x typed afterwards stays in the line.
    QTest::newRow("keypad navigation")
        << QList<Stroke>{Key(Qt::Key_8, Qt::KeypadModifier, "8"), Type("x")} << "north\n"
        << "x";
    QTest::newRow("keypad star is typed")
        << QList<Stroke>{Key(Qt::Key_Asterisk, Qt::KeypadModifier, "*")} << ""
        << "*";
    QTest::newRow("function key") << QList<Stroke>{Key(Qt::Key_F2)} << "score\n"
                                  << "";
    // Only fkeys[1][0] is set, so F2 sends score while Shift+F2 sends and shows nothing.
    QTest::newRow("shift function key without text")
        << QList<Stroke>{Key(Qt::Key_F2, Qt::ShiftModifier)} << ""
        << "";
    QTest::newRow("empty line") << QList<Stroke>{ENTER} << "\n"
                                << "";
}

void CInputLineWidgetTest::KeysReachTheModelAndTheServer() {
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    CSessionWindowFixture fixture;
    fixture.config.NPNav = 1;
    fixture.config.fkeys[1][0] = "score";
    Play(fixture.frame->InputLine(), strokes);
    QCOMPARE(QString::fromStdString(fixture.sink.written), sent);
    QCOMPARE(fixture.frame->InputLine()->ShownText(), shown);
    // Every row, Tab included, must leave focus in the input line.
    QVERIFY(fixture.frame->InputLine()->hasFocus());
}

void CInputLineWidgetTest::HistoryRecallThroughTheKeys() {
    CSessionWindowFixture fixture;
    CInputLineWidget* input = fixture.frame->InputLine();
    // Up recalls the newest line, south, and selects it.
    Play(input, {Type("north"), ENTER, Type("south"), ENTER, Key(Qt::Key_Up)});
    QCOMPARE(input->ShownText(), QStringLiteral("south"));
    QVERIFY(input->Model().HasSelection());
    Play(input, {Key(Qt::Key_Up)});
    QCOMPARE(input->ShownText(), QStringLiteral("north"));
    // Down twice goes past the newest entry to an empty line.
    Play(input, {Key(Qt::Key_Down), Key(Qt::Key_Down)});
    QCOMPARE(input->ShownText(), QString());
}

void CInputLineWidgetTest::ServerEchoRequestsMaskAndUnmask() {
    CSessionWindowFixture fixture;
    CInputLineWidget* input = fixture.frame->InputLine();
    // The bytes after the prompt turn masking on; the bytes before Welcome below turn it off.
    fixture.Receive("Password: \xFF\xFB\x01");
    Play(input, {Type("secret")});
    QCOMPARE(input->ShownText(), QStringLiteral("******"));
    // The stars are only shown: the server gets the password, the clipboard does not.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    input->Model().SelectAll();
    // Ctrl+C with everything selected must leave the clipboard as it was.
    Play(input, {Key(Qt::Key_C, Qt::ControlModifier, "\x03")});
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    fixture.sink.written.clear();
    Play(input, {ENTER});
    QVERIFY(fixture.sink.written.find("secret\n") != std::string::npos);

    fixture.Receive("\xFF\xFC\x01Welcome!\r\n");
    Play(input, {Type("look")});
    QCOMPARE(input->ShownText(), QStringLiteral("look"));
    // The password is recalled only as stars.
    Play(input, {Key(Qt::Key_Up)});
    QCOMPARE(input->ShownText(), QStringLiteral("*****"));
}

void CInputLineWidgetTest::PageKeysScrollTheScreen() {
    CSessionWindowFixture fixture;
    std::string lines;
    for (int i = 0; i < 200; ++i) {
        lines += "line " + std::to_string(i) + "\r\n";
    }
    fixture.Receive(lines);
    CMudScreen& screen = fixture.view->Screen();
    // live is the base row with all 200 lines in; PageUp moves back one screen of VisRows rows,
    // and Ctrl+Down then moves one row forward.
    const int live = screen.m_baseRow;
    Play(fixture.frame->InputLine(), {Key(Qt::Key_PageUp)});
    QVERIFY(screen.m_scrolledBack);
    QCOMPARE(screen.m_baseRow, live - screen.VisRows);
    Play(fixture.frame->InputLine(), {Key(Qt::Key_Down, Qt::ControlModifier)});
    QCOMPARE(screen.m_baseRow, live - screen.VisRows + 1);
    Play(fixture.frame->InputLine(), {Key(Qt::Key_PageDown)});
    // PageDown returns to the live view, and no page key puts text in the line.
    QVERIFY(!screen.m_scrolledBack);
    QCOMPARE(fixture.frame->InputLine()->ShownText(), QString());
}

void CInputLineWidgetTest::PasteKeepsTheFirstLine() {
    CSessionWindowFixture fixture;
    CInputLineWidget* input = fixture.frame->InputLine();
    QApplication::clipboard()->setText(QStringLiteral("get all\r\ndrop all"));
    // Only the text before the first CRLF is pasted after x, and nothing is sent.
    Play(input, {Type("x"), Key(Qt::Key_V, Qt::ControlModifier, "\x16")});
    QCOMPARE(input->ShownText(), QStringLiteral("xget all"));
    QVERIFY(fixture.sink.written.empty());
}

void CInputLineWidgetTest::Utf8TextIsTypedEditedAndSent() {
    CSessionWindowFixture fixture;
    fixture.config.modern.Utf8 = 1;
    CInputLineWidget* input = fixture.frame->InputLine();
    QApplication::clipboard()->setText(QStringLiteral(u"\u00e9"));
    const QString emoji = QStringLiteral(u"\U0001F600");
    // Each a key of its own: the test library types only Latin-1 clicks.
    Play(input, {{Qt::Key_A, Qt::NoModifier, QStringLiteral(u"\u0436")},
                 Type("d"),
                 {Qt::Key_A, Qt::NoModifier, emoji},
                 Key(Qt::Key_Left),
                 Type("x"),
                 Key(Qt::Key_V, Qt::ControlModifier, "\x16")});
    // Left moved back over the whole emoji rather than half of it, so x and the pasted é land
    // before it.
    QCOMPARE(input->ShownText(), QStringLiteral(u"\u0436dx\u00e9\U0001F600"));
    Play(input, {ENTER});
    // The line goes out as UTF-8 bytes followed by a newline.
    QCOMPARE(fixture.sink.written, "\xd0\xb6"
                                   "dx\xc3\xa9\xf0\x9f\x98\x80\n");
}
