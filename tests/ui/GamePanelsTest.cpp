/*
 * Drives the game panels through a real child view and side channel: the tests feed server blocks
 * in with Receive, then check what the panel screens, lists and dialogs show. A send observer
 * catches each request the panels queue back and records it as type[text1|text2], with the last
 * payload kept apart. A scripted UI host answers heading prompts and records status lines and
 * message boxes. The last test uses the session window fixture instead, to reach the panels from
 * the frame's menu.
 */
#include "GamePanelsTest.h"

#include "SessionFixture.h"
#include "connection/ChildView.h"
#include "platform/UiHost.h"
#include "platform/qt/QtEventLoop.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "sidechannel/MessageTypes.h"
#include "sidechannel/SideChannel.h"
#include "ui/GamePanels.h"
#include "ui/MapWindow.h"

#include <sys/stat.h>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

// Answers the heading prompts and records what was asked and logged.
class CScriptedUi : public UiHost {
public:
    void StatusLine(std::string_view text) override { status.emplace_back(text); }
    void MessageBox(std::string_view text, std::string_view) override { boxes.emplace_back(text); }
    // Records each prompt as "title: prompt [initial]" and returns whatever answer the test set;
    // an empty optional acts as a cancelled prompt.
    std::optional<std::string> AskTitledText(std::string_view title, std::string_view prompt,
                                             std::string_view initial) override {
        asked.push_back(std::string(title) + ": " + std::string(prompt) + " [" +
                        std::string(initial) + "]");
        return answer;
    }
    std::vector<std::string> status;
    std::vector<std::string> boxes;
    std::vector<std::string> asked;
    std::optional<std::string> answer;
};

// The panels over a session whose side channel is up, with every request it queues kept
// as "type[text1|text2]".
struct CPanelsFixture {
    // The profile is set first, and the view is built before the panels that are built over it.
    CPanelsFixture() {
        config.SetProfile(dir.path().toStdString(), "hero");
        // Creates profiles/hero under the config's install folder so the profile folder exists
        // before the view and panels are built.
        std::filesystem::create_directories(config.InstallDir() / "profiles" / "hero");
        view = std::make_unique<CChildView>(config, ui, loop);
        panels = std::make_unique<CGamePanels>(*view, config, ui, &parent);
        // The view reports side-channel changes to the panels through this pointer; the destructor
        // clears it before the panels go.
        view->SetObserver(panels.get());
        // Each block the side channel sends is recorded as type[text1|text2], e.g. a request
        // naming board 9 becomes "13[9|]", and its payload bytes go into lastPayload.
        view->Side().SetSendObserver([this](const CClientDBlock& block) {
            sent.push_back(std::to_string(block.type) + "[" + block.Text1() + "|" + block.Text2() +
                           "]");
            lastPayload.assign(block.payload.begin(), block.payload.end());
        });
        // Brings the side channel up, then drops whatever it queued on connecting, so each test
        // sees only the requests its own steps cause.
        view->Side().OnClientConnect(true);
        sent.clear();
    }
    // Detaches the panels from the view before destroying them, so the view holds no pointer to
    // freed panels while it is torn down.
    ~CPanelsFixture() {
        view->SetObserver(nullptr);
        panels.reset();
    }

    // Delivers a block as if from the server: text1 goes through Make and the payload bytes are
    // set afterwards, so an empty payload gives a text-only block.
    void Receive(std::uint32_t type, std::string_view text1 = {}, std::string_view payload = {}) {
        CClientDBlock block = CClientDBlock::Make(type, text1);
        block.payload.assign(payload.begin(), payload.end());
        view->Side().OnClientDBlock(block);
    }
    // The rows a panel screen holds, empty ones left out.
    QString ScreenText(std::size_t screen) {
        // Empty rows are skipped and each kept row ends in "\n", so a screen holding two lines
        // reads "Hero\nSage\n" whatever its row count.
        const CMudScreen& model = panels->Screen(screen);
        QString text;
        for (int row = 0; row < model.NumRows; ++row) {
            if (!model.RowString(row).empty()) {
                text += QString::fromStdString(std::string(model.RowString(row))) + "\n";
            }
        }
        return text;
    }

    // Member order matters: the folder is built before the config that points into it, and parent
    // is built before the panels and destroyed after them.
    QTemporaryDir dir;
    CZezConfig config;
    CScriptedUi ui;
    CQtEventLoop loop;
    QWidget parent;
    std::unique_ptr<CChildView> view;
    std::unique_ptr<CGamePanels> panels;
    std::vector<std::string> sent;
    std::string lastPayload;
};

// Pads text with NULs, or cuts it, to exactly width bytes: Fixed("magic", 16) is magic followed by
// 11 NULs.
std::string Fixed(std::string_view text, std::size_t width) {
    std::string field(text);
    field.resize(width, '\0');
    return field;
}

// Encodes value in 4 bytes, lowest byte first: Word(0x200) gives 00 02 00 00.
std::string Word(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Each board becomes a 4-byte number followed by its name padded to BOARD_NAME_SIZE, with the
// boards back to back.
std::string BoardIndex(const std::vector<std::pair<std::uint32_t, std::string>>& boards) {
    std::string payload;
    for (const auto& [number, name] : boards) {
        payload += Word(number) + Fixed(name, CSideChannel::BOARD_NAME_SIZE);
    }
    return payload;
}

// Each heading is padded to MESSAGE_HEADING_SIZE, one fixed-size field per message.
std::string Headings(const std::vector<std::string>& lines) {
    std::string payload;
    for (const std::string& line : lines) {
        payload += Fixed(line, CSideChannel::MESSAGE_HEADING_SIZE);
    }
    return payload;
}

} // namespace

void CGamePanelsTest::TextPanelsShowWhatTheServerSends() {
    CPanelsFixture f;
    // Colour escapes are stripped and each CRLF ends a row, so only the plain names are shown.
    f.Receive(dblock::WHO_LIST, {}, "\x1b[1;32mHero\x1b[0m\r\nSage\r\n");
    QCOMPARE(f.ScreenText(CGamePanels::WHO), QStringLiteral("Hero\nSage\n"));
    // A new list replaces the old one.
    f.Receive(dblock::WHO_LIST, {}, "Bard\r\n");
    QCOMPARE(f.ScreenText(CGamePanels::WHO), QStringLiteral("Bard\n"));

    // Channel text is added to, never replaced.
    f.Receive(dblock::CHANNEL_TXT, {}, "one\r\n");
    f.Receive(dblock::CHANNEL_TXT, {}, "two\r\n");
    QCOMPARE(f.ScreenText(CGamePanels::CHANNEL), QStringLiteral("one\ntwo\n"));

    f.Receive(dblock::INV_LIST, {}, "a torch\r\n");
    f.Receive(dblock::EQ_LIST, {}, "a helmet\r\n");
    QCOMPARE(f.ScreenText(CGamePanels::INVENTORY), QStringLiteral("a torch\n"));
    QCOMPARE(f.ScreenText(CGamePanels::EQUIPMENT), QStringLiteral("a helmet\n"));
    // Both panel windows carry fixed titles.
    QCOMPARE(f.panels->WhoChanWindow()->windowTitle(), QStringLiteral("DezUzivoz WhoChanWin"));
    QCOMPARE(f.panels->InvEqWindow()->windowTitle(), QStringLiteral("DezUzivoz InvEqWin"));
}

void CGamePanelsTest::PanelTextFollowsTheWindowsWidth() {
    CPanelsFixture f;
    QWidget* window = f.panels->WhoChanWindow();
    // At 160 pixels wide the 60-character line is expected to wrap onto more than one row.
    window->resize(160, 300);
    window->show();
    // Lets the show and resize take effect before any text arrives, so the screens wrap at the
    // narrow width.
    QCoreApplication::processEvents();
    const std::string line(60, 'w');
    // Sent while the window is narrow, the text wraps over several rows...
    f.Receive(dblock::WHO_LIST, {}, line + "\r\n");
    f.Receive(dblock::CHANNEL_TXT, {}, line + "\r\n");
    QVERIFY(f.ScreenText(CGamePanels::WHO).count('\n') > 1);
    QVERIFY(f.ScreenText(CGamePanels::CHANNEL).count('\n') > 1);
    // ...and is wrapped again when the window grows.
    window->resize(1200, 300);
    // QTRY_COMPARE retries while events are processed, because the rewrap happens only once the
    // resize has been handled.
    QTRY_COMPARE(f.ScreenText(CGamePanels::WHO), QString::fromStdString(line + "\n"));
    QTRY_COMPARE(f.ScreenText(CGamePanels::CHANNEL), QString::fromStdString(line + "\n"));

    // The channel keeps its newest text only, and what is shown still follows it.
    const std::string chunk = std::string(1000, 'c') + "\r\n";
    // 100 chunks of 1002 bytes, about 100,000 in all, push the stored channel text past its keep
    // limit, so the oldest text must be dropped.
    for (int i = 0; i < 100; ++i) {
        f.Receive(dblock::CHANNEL_TXT, {}, chunk);
    }
    f.Receive(dblock::CHANNEL_TXT, {}, "last\r\n");
    QVERIFY(f.view->Side().Panels().channel.size() <= SidePanelState::CHANNEL_KEEP_BYTES);
    QVERIFY(f.ScreenText(CGamePanels::CHANNEL).endsWith(QStringLiteral("\nlast\n")));
    f.Receive(dblock::CHANNEL_TXT, {}, "more\r\n");
    QVERIFY(f.ScreenText(CGamePanels::CHANNEL).endsWith(QStringLiteral("\nlast\nmore\n")));
}

void CGamePanelsTest::BoardClicksSendTheirRequests() {
    CPanelsFixture f;
    f.panels->BoardWindow()->show();
    // Before any board is chosen, only the index may be asked for.
    QVERIFY(f.panels->BoardIndexButton()->isEnabled());
    QVERIFY(!f.panels->PostButton()->isEnabled());
    f.panels->BoardIndexButton()->click();
    QCOMPARE(f.sent, std::vector<std::string>{"12[|]"});

    // The index names boards 7 and 9; row 1 is Trade, so choosing it below asks for board 9.
    f.Receive(dblock::BINDEX_REPLY, "2", BoardIndex({{7, "General"}, {9, "Trade"}}));
    QCOMPARE(f.panels->BoardList()->count(), 2);
    QCOMPARE(f.panels->BoardList()->item(1)->text(), QStringLiteral("Trade"));

    f.sent.clear();
    f.panels->BoardList()->setCurrentRow(1);
    QCOMPARE(f.sent, std::vector<std::string>{"13[9|]"});
    QVERIFY(f.panels->PostButton()->isEnabled());
    QVERIFY(!f.panels->ReplyButton()->isEnabled());

    // The newest message is read at once.
    f.sent.clear();
    // Two headings arrive and the last row is selected at once, which queues a read of board 9,
    // message 1.
    f.Receive(dblock::MSGINDEX_REPLY, "2", Headings({"1 hero:: Harvest", "2 sage::Wheat"}));
    QCOMPARE(f.panels->MessageList()->count(), 2);
    QCOMPARE(f.panels->MessageList()->currentRow(), 1);
    QCOMPARE(f.sent, std::vector<std::string>{"14[9 1|]"});
    f.Receive(dblock::MSG_REPLY, {}, "Bring sacks.\r\n");
    QCOMPARE(f.ScreenText(CGamePanels::BOARD), QStringLiteral("Bring sacks.\n"));

    f.sent.clear();
    // Choosing row 0 asks for message 0 of the same board.
    f.panels->MessageList()->setCurrentRow(0);
    QCOMPARE(f.sent, std::vector<std::string>{"14[9 0|]"});

    // Reply: the heading after the mark, its leading space kept.
    f.sent.clear();
    // The offered heading is "re: " plus the text after row 0's :: mark, " Harvest", hence the two
    // spaces; whatever the user answers is sent as text2.
    f.ui.answer = "re:  Harvest!";
    f.panels->ReplyButton()->click();
    f.ui.answer = "Sale";
    f.panels->PostButton()->click();
    f.ui.answer.reset();
    f.panels->PostButton()->click(); // cancelled
    QCOMPARE(f.ui.asked, (std::vector<std::string>{
                             "Post Message Reply: Enter the message heading: [re:  Harvest]",
                             "Post Message: Enter the message heading: [<no heading>]",
                             "Post Message: Enter the message heading: [<no heading>]"}));
    // Only the two answered prompts queue a post; the cancelled one queues nothing.
    QCOMPARE(f.sent, (std::vector<std::string>{"16[9|re:  Harvest!]", "16[9|Sale]"}));

    f.sent.clear();
    // Deleting the current message, row 0, is followed by a fresh index request for the same
    // board.
    f.panels->DeleteButton()->click();
    QCOMPARE(f.sent, (std::vector<std::string>{"15[9 0|]", "13[9|]"}));

    // An update of another board asks for nothing; of the open one, for its index again.
    f.sent.clear();
    f.Receive(dblock::BRDUPDATE, "7");
    QVERIFY(f.sent.empty());
    f.Receive(dblock::BRDUPDATE, "9");
    QCOMPARE(f.sent, std::vector<std::string>{"13[9|]"});

    // Without the connection nothing may be asked.
    f.view->Side().OnClientConnect(false);
    // Called by hand so that the buttons reflect the dropped connection.
    f.panels->UpdateBoardCommands();
    QVERIFY(!f.panels->BoardIndexButton()->isEnabled());
    QVERIFY(!f.panels->PostButton()->isEnabled());
    QVERIFY(!f.panels->DeleteButton()->isEnabled());
}

void CGamePanelsTest::IdentificationAndHelpListsFollowTheServer() {
    CPanelsFixture f;
    f.panels->IdWindow()->show(); // the screen wraps at the width it is shown in
    QVERIFY(QTest::qWaitForWindowExposed(f.panels->IdWindow()));
    f.Receive(dblock::IDINFO, "sword", "A sharp sword.\r\n");
    f.Receive(dblock::IDINFO, "axe", "A heavy axe.\r\n");
    // A second block for sword replaces its text and keeps the list at two entries, with sword
    // current.
    f.Receive(dblock::IDINFO, "sword", "A sharper sword.\r\n");
    QListWidget* ids = f.panels->IdList();
    QCOMPARE(ids->count(), 2); // the same object keeps one entry
    QCOMPARE(ids->currentItem()->text(), QStringLiteral("sword"));
    QCOMPARE(f.ScreenText(CGamePanels::IDENTIFY), QStringLiteral("A sharper sword.\n"));
    // Row 0 holds axe here; selecting it shows axe's stored text.
    ids->setCurrentRow(0);
    QCOMPARE(f.ScreenText(CGamePanels::IDENTIFY), QStringLiteral("A heavy axe.\n"));
    // A file gone from under the list is reported, the screen kept.
    std::filesystem::remove(f.config.InstallDir() / "objids" / "sword.id");
    ids->setCurrentRow(1);
    QCOMPARE(f.ui.status.back(), std::string("Unable to open objid file for reading."));
    // So is a FIFO in its place, which would otherwise block the window for good.
    ids->setCurrentRow(0);
    f.ui.status.clear();
    // Puts a named pipe at the same path; reselecting sword must fail with the same status and
    // leave axe on the screen.
    QCOMPARE(::mkfifo((f.config.InstallDir() / "objids" / "sword.id").c_str(), 0600), 0);
    ids->setCurrentRow(1);
    QCOMPARE(f.ui.status.back(), std::string("Unable to open objid file for reading."));
    QCOMPARE(f.ScreenText(CGamePanels::IDENTIFY), QStringLiteral("A heavy axe.\n"));

    // The payload holds two topic names of 16 bytes each; selecting row 1 below asks for combat.
    f.Receive(dblock::HELPINDEX_REPLY, "16 2", Fixed("magic", 16) + Fixed("combat", 16));
    QListWidget* topics = f.panels->TopicList();
    QCOMPARE(topics->count(), 2);
    topics->setCurrentRow(1);
    f.Receive(dblock::HELPFILE_REPLY, {}, "Fight well.\r\n");
    QCOMPARE(f.ScreenText(CGamePanels::HELP), QStringLiteral("Fight well.\n"));
    // A topic one character longer than HELP_TOPIC_MAX is added by hand, and selecting it queues
    // nothing, so sent still holds only the combat request.
    topics->addItem(QString(CSideChannel::HELP_TOPIC_MAX + 1, QLatin1Char('x')));
    topics->setCurrentRow(2); // too long to ask for
    QCOMPARE(f.sent, std::vector<std::string>{"11[combat|]"});

    // A new panel reads the topics back from the file.
    CGamePanels again(*f.view, f.config, f.ui, &f.parent);
    QCOMPARE(again.TopicList()->count(), 2);
}

void CGamePanelsTest::ServerFilesAndEditorSendTheirRequests() {
    CPanelsFixture f;
    QDialog* files = f.panels->ServerFilesDialog();
    QCOMPARE(files->windowTitle(), QStringLiteral("DezUzivoz Server Files"));
    // The files dialog stays hidden until a sound list arrives.
    QVERIFY(!files->isVisible());
    // Two sound names padded to SOUND_NAME_SIZE; their arrival opens the dialog and lists both.
    f.Receive(dblock::SOUNDLIST_RESPONSE, "2",
              Fixed("rain.wav", CSideChannel::SOUND_NAME_SIZE) +
                  Fixed("wind.wav", CSideChannel::SOUND_NAME_SIZE));
    QVERIFY(files->isVisible());
    QCOMPARE(f.panels->FileList()->count(), 2);
    // The button stays disabled until a row is chosen.
    QVERIFY(!f.panels->SelectedFileButton()->isEnabled());
    f.panels->FileList()->setCurrentRow(1);
    f.panels->SelectedFileButton()->click();
    QCOMPARE(f.sent, std::vector<std::string>{"18[wind.wav|]"});

    f.sent.clear();
    // The request's text1 becomes the editor's title and its payload becomes the text to edit.
    f.Receive(dblock::EDIT_REQUEST, "Your description", "Tall.");
    QDialog* editor = f.panels->EditDialog();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Your description"));
    QCOMPARE(f.panels->EditText()->toPlainText(), QStringLiteral("Tall."));
    f.panels->EditText()->setPlainText(QStringLiteral("Tall\nand dark."));
    // The first QPushButton found in the editor is clicked.
    editor->findChild<QPushButton*>()->click();
    QVERIFY(!editor->isVisible());
    // The reply has empty texts; the edited text travels in the payload with each newline turned
    // into CRLF.
    QCOMPARE(f.sent, std::vector<std::string>{"8[|]"});
    QCOMPARE(f.lastPayload, std::string("Tall\r\nand dark."));
    QVERIFY(!f.view->Side().Panels().editorOpen);

    // Closed without Done: nothing is sent and the next request opens it again.
    f.sent.clear();
    f.Receive(dblock::EDIT_REQUEST, "Again");
    QVERIFY(editor->isVisible());
    // Dismissing the dialog marks the editor closed and queues no block.
    editor->reject();
    QVERIFY(!f.view->Side().Panels().editorOpen);
    QVERIFY(f.sent.empty());
}

void CGamePanelsTest::MapZoomsAndPaintsCellColours() {
    CPanelsFixture f;
    std::string grid;
    // Sets all MAP_CELLS cells to zero flags, 4 bytes each.
    for (std::size_t i = 0; i < SidePanelState::MAP_CELLS; ++i) {
        grid += Word(0);
    }
    // Writes flags into word across*MAP_COLUMNS+down; the checks below expect that cell to be
    // drawn across cells from the left and down cells from the top.
    auto setCell = [&grid](int across, int down, std::uint32_t flags) {
        grid.replace(static_cast<std::size_t>(across * SidePanelState::MAP_COLUMNS + down) * 4, 4,
                     Word(flags));
    };
    // Each flag value should give the colour checked below; 0x200 gives none, so its cell stays
    // black.
    setCell(0, 0, 0x4);
    setCell(10, 1, 0x20);
    setCell(10, 10, 0x1);
    setCell(11, 10, 0x200); // no colour
    f.Receive(dblock::MAPINFO, {}, grid);

    CMapWindow* map = f.panels->MapWindow();
    // At the size hint each cell is 4 pixels wide, so pixel (1,1) lies in cell (0,0) and pixel
    // (41,5) in cell (10,1).
    map->resize(map->sizeHint());
    const QImage whole = map->grab().toImage();
    QCOMPARE(whole.pixelColor(1, 1), QColor(0, 0, 210));
    QCOMPARE(whole.pixelColor(10 * 4 + 1, 1 * 4 + 1), QColor(0, 210, 0));
    QCOMPARE(whole.pixelColor(10 * 4 + 1, 10 * 4 + 1), QColor(210, 210, 210));
    QCOMPARE(whole.pixelColor(11 * 4 + 1, 10 * 4 + 1), QColor(Qt::black));

    // A left click turns zoom on; the second click below turns it off.
    QTest::mouseClick(map, Qt::LeftButton);
    QVERIFY(map->Zoomed());
    const QImage zoomed = map->grab().toImage();
    // The middle at 8 pixels a cell, from the seventh row and column on.
    QCOMPARE(zoomed.pixelColor((10 - 6) * 8 + 4, (10 - 6) * 8 + 4), QColor(210, 210, 210));
    // Cell (0,0) is outside the zoomed view, so the top-left pixel shows cell (6,6), which is
    // black.
    QCOMPARE(zoomed.pixelColor(1, 1), QColor(Qt::black));
    QTest::mouseClick(map, Qt::LeftButton);
    QVERIFY(!map->Zoomed());

    // A background that does not load is reported once and the fill stays black.
    f.config.MapBg = "/nonexistent/map.bmp";
    CMapWindow other(f.view->Side().Panels(), f.config, f.ui);
    other.resize(other.sizeHint());
    // Two paints, yet only one box is expected.
    other.grab();
    other.grab();
    QCOMPARE(f.ui.boxes, std::vector<std::string>{"Unable to load map background bitmap."});
}

void CGamePanelsTest::FrameListsThePanelsAndAMessageBoxNeverStacks() {
    CSessionWindowFixture fixture;
    CGamePanels* panels = fixture.frame->GamePanels();
    QVERIFY(panels != nullptr);
    // The Boards menu action shows the board window.
    QAction* boards = fixture.frame->FindAction(QStringLiteral("&Boards"));
    QVERIFY(boards != nullptr);
    boards->trigger();
    QVERIFY(panels->BoardWindow()->isVisible());
    QCOMPARE(panels->BoardWindow()->windowTitle(), QStringLiteral("DezUzivoz BrdWin"));

    // Two server boxes while the first is open: the second goes to the log instead.
    int boxes = 0;
    // The zero timer fires inside the first box's modal loop. It feeds a second MSGBOX there,
    // which must not open its own modal box, or this nested call would wait with nothing to close
    // it. It then accepts the first box.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            fixture.view->Side().OnClientDBlock(CClientDBlock::Make(dblock::MSGBOX, "second"));
            box->accept();
        }
    });
    fixture.view->Side().OnClientDBlock(CClientDBlock::Make(dblock::MSGBOX, "first"));
    // One box was seen, and the second text went to the status lines.
    QCOMPARE(boxes, 1);
    QVERIFY(fixture.statusLines.contains(QStringLiteral("second")));
}
