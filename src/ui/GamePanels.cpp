/*
 * Builds and drives the game's side windows: text panels, the map, a server files dialog and an
 * edit dialog. Each text pane is a CMudScreen owned in m_screens with a widget that draws it;
 * screens are pushed in build order, and the index constants given to ShowText, Rewrap and
 * AddFontCommand pick them by that position. OnSidePanelChanged is the entry from the side
 * channel: it reads the side panel state, refreshes the matching widgets, then the board buttons.
 * List refills set m_filling so the selection signals they cause send nothing back to the server.
 */
#include "ui/GamePanels.h"

#include "common/LocalFile.h"
#include "connection/ChildView.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "sidechannel/PanelRules.h"
#include "sidechannel/SideChannel.h"
#include "ui/FontMapping.h"
#include "ui/MapWindow.h"
#include "ui/MudScreenWidget.h"
#include "ui/WindowPlacements.h"

#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace {

constexpr int PANEL_WIDTH = 520;
constexpr int PANEL_HEIGHT = 360;
constexpr int LIST_STRETCH = 1;
constexpr int SCREEN_STRETCH = 2;

// A list (or the lists) first, a text screen after it: a third and two thirds of the panel,
// from the start (the screen's size hint would otherwise leave the list a sliver) and as it
// grows.
void ShareSplitter(QSplitter* splitter) {
    // The first sizes come from the panel size along the splitter's axis: vertical splits 360 into
    // 120 and 240, horizontal splits 520 into 173 and 346.
    const int whole = splitter->orientation() == Qt::Horizontal ? PANEL_WIDTH : PANEL_HEIGHT;
    const int parts = LIST_STRETCH + SCREEN_STRETCH;
    splitter->setSizes({whole * LIST_STRETCH / parts, whole * SCREEN_STRETCH / parts});
    splitter->setStretchFactor(0, LIST_STRETCH);
    splitter->setStretchFactor(1, SCREEN_STRETCH);
}

// A panel's screen is a text window: 255 rows, as every text window has.
constexpr int PANEL_SCREEN_ROWS = 255;
constexpr const char* OPTIONS_MENU = "&Options";
constexpr const char* HEADING_LABEL = "Enter the message heading:";

// Clearing and adding move the current row, so callers that react to selection set m_filling
// around this.
void Refill(QListWidget* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& item : items) {
        list->addItem(FromCoreText(item));
    }
}

} // namespace

// Build order fixes the positions in m_panels and m_optionsMenus: who/channel,
// inventory/equipment, identification, boards, help, then the map, which AddPlacements' indices 0
// to 4 rely on; the two dialogs take no slot.
CGamePanels::CGamePanels(CChildView& view, CZezConfig& config, UiHost& ui, QWidget* frame)
    : QObject(frame), m_view(view), m_config(config), m_ui(ui), m_frame(frame) {
    BuildWhoChan();
    BuildInvEq();
    BuildId();
    BuildBoards();
    BuildHelp();
    // The map is handed the side channel's panel state; on a map change OnSidePanelChanged only
    // asks it to repaint.
    m_map = new CMapWindow(Side().Panels(), m_config, m_ui, m_frame);
    m_map->setWindowFlag(Qt::Window);
    m_panels.push_back({QStringLiteral("&Map"), m_map});
    BuildServerFiles();
    BuildEditor();
    // Brings the board buttons in line with the present state and connection before any panel
    // change arrives.
    UpdateBoardCommands();
}

CGamePanels::~CGamePanels() {
    // The screen widgets go before the screens they show.
    for (TextScreen& text : m_screens) {
        delete text.widget;
        text.widget = nullptr;
    }
}

CSideChannel& CGamePanels::Side() {
    return m_view.Side();
}

void CGamePanels::AddPlacements(CWindowPlacements& placements) {
    static constexpr std::pair<int, const char*> SECTIONS[] = {
        {0, "WhoChanFrameSettings"}, {1, "InvEqFrameSettings"}, {2, "IDFrameSettings"},
        {3, "BrdFrameSettings"},     {4, "HelpFrameSettings"},
    };
    for (const auto& [index, section] : SECTIONS) {
        // at() throws if fewer panels were built; each index must be a panel made by NewPanel so
        // its options menu sits at the same position in m_optionsMenus.
        QWidget* window = m_panels.at(static_cast<std::size_t>(index)).window;
        placements.Add(window, section);
        // Every panel but the server help one can stay on top.
        if (window != m_help) {
            m_optionsMenus.at(static_cast<std::size_t>(index))
                ->addAction(placements.AlwaysOnTopAction(window));
        }
    }
}

QWidget* CGamePanels::NewPanel(const QString& title, QMenu** options) {
    auto* window = new QWidget(m_frame, Qt::Window);
    window->setWindowTitle(title);
    window->resize(PANEL_WIDTH, PANEL_HEIGHT);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(window);
    *options = bar->addMenu(QString::fromLatin1(OPTIONS_MENU));
    m_optionsMenus.push_back(*options);
    layout->setMenuBar(bar);
    return window;
}

CMudScreenWidget* CGamePanels::NewScreen(QWidget* parent) {
    TextScreen text;
    // No reply sink: these screens never answer the server.
    text.screen = std::make_unique<CMudScreen>(m_config);
    text.screen->InitBuffer(PANEL_SCREEN_ROWS);
    text.widget = new CMudScreenWidget(*text.screen, m_config, m_ui, parent);
    // The filter lets eventFilter see this widget's resizes and rewrap its text.
    text.widget->installEventFilter(this);
    CMudScreenWidget* widget = text.widget;
    // The widget pointer is taken before the move; moving the unique_ptr keeps the CMudScreen at
    // the same address, so the widget's reference to it stays good even when the vector grows.
    m_screens.push_back(std::move(text));
    return widget;
}

void CGamePanels::AddFontCommand(QMenu* menu, const QString& text, std::size_t screen,
                                 std::size_t slot) {
    // The screen starts in the slot's stored font; the menu command lets the user change it later.
    m_screens.at(screen).widget->SetTerminalFont(font_mapping::ToQFont(m_config.fonts.at(slot)));
    menu->addAction(text, this, [this, screen, slot] {
        bool ok = false;
        // Starts the dialog at the slot's current font and offers only monospaced faces; a cancel
        // leaves the slot and the saved config as they were.
        const QFont font = QFontDialog::getFont(&ok, font_mapping::ToQFont(m_config.fonts.at(slot)),
                                                m_screens.at(screen).widget, QString(),
                                                QFontDialog::MonospacedFonts);
        if (!ok) {
            return;
        }
        // The choice goes through FromQFont and back through ToQFont, so the screen shows what was
        // stored (e.g. with the name cut to the face buffer); then the whole config is saved.
        m_config.fonts.at(slot) = font_mapping::FromQFont(font);
        m_screens.at(screen).widget->SetTerminalFont(
            font_mapping::ToQFont(m_config.fonts.at(slot)));
        m_config.SaveConfig();
    });
}

void CGamePanels::ShowText(std::size_t screen, std::string_view text) {
    TextScreen& target = m_screens.at(screen);
    CMudScreen& model = *target.screen;
    // Clearing the buffer at its current row count first makes each call replace the screen's text
    // rather than add to it.
    model.ResetBuffer(model.NumRows);
    model.AddText(text);
    // The text and the column count it was wrapped at are kept so Rewrap can lay it out again
    // after a width change.
    target.shown = text;
    target.wrapColumns = model.VisCols;
    target.widget->viewport()->update();
}

void CGamePanels::ShowChannelText() {
    // The channel text only grows (its oldest bytes are cut away); what is new is written
    // after what is shown. m_channelShown counts from the first byte the server ever sent.
    const SidePanelState& state = Side().Panels();
    const std::size_t end = state.channelDropped + state.channel.size();
    // An end before what was shown means the held text no longer continues it; the screen is
    // cleared and counting starts again at 0.
    if (end < m_channelShown) {
        m_channelShown = 0;
        ShowText(CHANNEL, {});
    }
    // Example: 100 bytes dropped, 50 held, 120 shown gives end 150 and from 20, so the last 30
    // held bytes are added. If more was dropped than shown, from is 0 and the whole held text is
    // added.
    const std::size_t from =
        m_channelShown > state.channelDropped ? m_channelShown - state.channelDropped : 0;
    TextScreen& target = m_screens.at(CHANNEL);
    target.screen->AddText(std::string_view(state.channel).substr(from));
    m_channelShown = end;
    target.widget->viewport()->update();
}

void CGamePanels::Rewrap(std::size_t screen) {
    TextScreen& target = m_screens.at(screen);
    // Same width as at the last layout: the text already wraps right.
    if (target.wrapColumns == target.screen->VisCols) {
        return;
    }
    // The channel screen keeps nothing in shown, so it is rebuilt from the bytes the side channel
    // still holds; bytes already dropped do not come back.
    if (screen == CHANNEL) {
        m_channelShown = 0;
        ShowText(CHANNEL, {});
        ShowChannelText();
        target.wrapColumns = target.screen->VisCols;
        return;
    }
    // Moving shown out is fine: ShowText stores the text back into shown.
    const std::string text = std::move(target.shown);
    ShowText(screen, text);
}

void CGamePanels::BuildWhoChan() {
    QMenu* options = nullptr;
    m_whoChan = NewPanel(QStringLiteral("DezUzivoz WhoChanWin"), &options);
    auto* splitter = new QSplitter(Qt::Vertical, m_whoChan);
    NewScreen(splitter);
    NewScreen(splitter);
    m_whoChan->layout()->addWidget(splitter);
    // The who and channel screens are made first, in that order, and the WHO and CHANNEL indices
    // must match those positions.
    AddFontCommand(options, QStringLiteral("&Who font..."), WHO, FONT_WHO);
    AddFontCommand(options, QStringLiteral("&Channel font..."), CHANNEL, FONT_CHANNEL);
    m_panels.push_back({QStringLiteral("&Who/Channel"), m_whoChan});
}

void CGamePanels::BuildInvEq() {
    QMenu* options = nullptr;
    m_invEq = NewPanel(QStringLiteral("DezUzivoz InvEqWin"), &options);
    auto* splitter = new QSplitter(Qt::Vertical, m_invEq);
    NewScreen(splitter);
    NewScreen(splitter);
    m_invEq->layout()->addWidget(splitter);
    AddFontCommand(options, QStringLiteral("&Inventory font..."), INVENTORY, FONT_INVENTORY);
    AddFontCommand(options, QStringLiteral("&Equipment font..."), EQUIPMENT, FONT_EQUIPMENT);
    m_panels.push_back({QStringLiteral("&Inventory/Equipment"), m_invEq});
}

void CGamePanels::BuildId() {
    QMenu* options = nullptr;
    m_id = NewPanel(QStringLiteral("DezUzivoz IDWin"), &options);
    auto* splitter = new QSplitter(Qt::Horizontal, m_id);
    // The list is the splitter's first child, so ShareSplitter gives it the smaller third.
    m_idList = new QListWidget(splitter);
    NewScreen(splitter);
    ShareSplitter(splitter);
    m_id->layout()->addWidget(splitter);
    // Choosing a name reads that file from the install folder; nothing is asked of the server.
    connect(m_idList, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        // m_filling keeps RebuildIdList's refill from reading files; an empty name comes from a
        // cleared list.
        if (!m_filling && !name.isEmpty()) {
            ShowIdFile(name);
        }
    });
    m_panels.push_back({QStringLiteral("I&dentification"), m_id});
    RebuildIdList();
}

void CGamePanels::BuildBoards() {
    QMenu* options = nullptr;
    m_boards = NewPanel(QStringLiteral("DezUzivoz BrdWin"), &options);
    auto* body = new QWidget(m_boards);
    auto* layout = new QVBoxLayout(body);
    auto* buttons = new QHBoxLayout;
    m_boardIndex = new QPushButton(QStringLiteral("&Request board index"), body);
    m_post = new QPushButton(QStringLiteral("&Post"), body);
    m_reply = new QPushButton(QStringLiteral("&Reply"), body);
    m_delete = new QPushButton(QStringLiteral("&Delete"), body);
    for (QPushButton* button : {m_boardIndex, m_post, m_reply, m_delete}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* lists = new QSplitter(Qt::Horizontal, body);
    m_boardList = new QListWidget(lists);
    m_messageList = new QListWidget(lists);
    // The two lists share the top of a vertical splitter and the board screen takes the bottom two
    // thirds.
    auto* splitter = new QSplitter(Qt::Vertical, body);
    splitter->addWidget(lists);
    NewScreen(splitter);
    ShareSplitter(splitter);
    layout->addWidget(splitter, 1);
    m_boards->layout()->addWidget(body);

    connect(m_boardIndex, &QPushButton::clicked, this, [this] { Side().RequestBoardIndex(); });
    connect(m_post, &QPushButton::clicked, this, &CGamePanels::PostMessage);
    connect(m_reply, &QPushButton::clicked, this, &CGamePanels::ReplyToMessage);
    connect(m_delete, &QPushButton::clicked, this, &CGamePanels::DeleteMessage);
    // Row numbers go straight to the side channel, so the list order must stay the order of
    // panels.boards.
    connect(m_boardList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            Side().OpenBoard(static_cast<std::size_t>(row));
            UpdateBoardCommands();
        }
    });
    connect(m_messageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0) {
            Side().ReadMessage(row);
            UpdateBoardCommands();
        }
    });
    // Watching the boards window itself lets eventFilter refresh the buttons when it is shown or
    // activated.
    m_boards->installEventFilter(this);
    m_panels.push_back({QStringLiteral("&Boards"), m_boards});
}

void CGamePanels::BuildHelp() {
    QMenu* options = nullptr;
    m_help = NewPanel(QStringLiteral("DezUzivoz SrvHelpWin"), &options);
    options->addAction(QStringLiteral("&Request new index"), this,
                       [this] { Side().RequestHelpIndex(); });
    auto* splitter = new QSplitter(Qt::Horizontal, m_help);
    m_topicList = new QListWidget(splitter);
    NewScreen(splitter);
    ShareSplitter(splitter);
    m_help->layout()->addWidget(splitter);
    connect(m_topicList, &QListWidget::currentTextChanged, this, [this](const QString& topic) {
        if (!m_filling && !topic.isEmpty()) {
            // A chosen topic only sends a request; the help screen changes when OnSidePanelChanged
            // is called for HelpText.
            Side().RequestHelpFile(ToCoreText(topic));
        }
    });
    m_panels.push_back({QStringLiteral("Server &Help"), m_help});
    // Runs before FillTopics, which fills the list from the side channel's helpTopics.
    Side().LoadHelpIndex();
    FillTopics();
}

void CGamePanels::BuildServerFiles() {
    m_files = new QDialog(m_frame);
    m_files->setWindowTitle(QStringLiteral("DezUzivoz Server Files"));
    auto* layout = new QVBoxLayout(m_files);
    auto* label = new QLabel(QStringLiteral("&Files:"), m_files);
    m_fileList = new QListWidget(m_files);
    label->setBuddy(m_fileList);
    layout->addWidget(label);
    layout->addWidget(m_fileList, 1);
    auto* buttons = new QHBoxLayout;
    auto* requestList = new QPushButton(QStringLiteral("Req &Sound List"), m_files);
    m_requestSelected = new QPushButton(QStringLiteral("Req S&elected"), m_files);
    auto* close = new QPushButton(QStringLiteral("Close"), m_files);
    for (QPushButton* button : {requestList, m_requestSelected, close}) {
        // With auto-default off, no button becomes the dialog's default on focus, so Enter does
        // not press one.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Request Selected starts disabled and then follows whether the list has a current row.
    m_requestSelected->setEnabled(false);
    connect(requestList, &QPushButton::clicked, this, [this] { Side().RequestSoundList(); });
    connect(m_requestSelected, &QPushButton::clicked, this, [this] {
        if (const QListWidgetItem* item = m_fileList->currentItem()) {
            Side().RequestSoundDownload(ToCoreText(item->text()));
        }
    });
    connect(m_fileList, &QListWidget::currentRowChanged, this,
            [this](int row) { m_requestSelected->setEnabled(row >= 0); });
    // Close hides rather than rejects, so the dialog and its list are kept for the next
    // ShowServerFiles.
    connect(close, &QPushButton::clicked, m_files, &QDialog::hide);
}

void CGamePanels::BuildEditor() {
    m_editor = new QDialog(m_frame);
    m_editor->setWindowTitle(QStringLiteral("DezUzivoz Edit Dialog"));
    auto* layout = new QVBoxLayout(m_editor);
    layout->addWidget(new QLabel(QStringLiteral("Enter text then click Done:"), m_editor));
    m_editText = new QPlainTextEdit(m_editor);
    layout->addWidget(m_editText, 1);
    auto* done = new QPushButton(QStringLiteral("&Done"), m_editor);
    done->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(done);
    layout->addLayout(row);
    connect(done, &QPushButton::clicked, this, [this] {
        // The game's text keeps the line ends it came with.
        QString text = m_editText->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        Side().FinishEdit(ToCoreText(text));
    });
    // Closed without Done: the server's editor is over all the same.
    connect(m_editor, &QDialog::rejected, this, [this] {
        // A rejection while the state shows no open editor sends nothing, so the editor is not
        // closed twice.
        if (Side().Panels().editorOpen) {
            Side().CloseEditor();
        }
    });
}

void CGamePanels::OpenEditor() {
    const SidePanelState& panels = Side().Panels();
    // The same call shows and hides: when the state says no editor is open, the dialog is hidden.
    if (!panels.editorOpen) {
        m_editor->hide();
        return;
    }
    m_editor->setWindowTitle(FromCoreText(panels.editorTitle));
    QString text = FromCoreText(panels.editorText);
    // The server's CRLF becomes plain newlines for the edit box; Done turns them back.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_editText->setPlainText(text);
    if (panels.editorSelectAll) {
        m_editText->selectAll();
    }
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
}

void CGamePanels::FillBoards() {
    const SidePanelState& panels = Side().Panels();
    // m_filling is set around the refill so the row changes from clearing and adding don't open a
    // board.
    m_filling = true;
    m_boardList->clear();
    for (const BoardRecord& board : panels.boards) {
        m_boardList->addItem(FromCoreText(board.name));
    }
    m_filling = false;
}

void CGamePanels::FillMessages() {
    const SidePanelState& panels = Side().Panels();
    m_filling = true;
    Refill(m_messageList, panels.messages);
    // The stored selection is restored only when it is a valid row; -1 or a stale index leaves the
    // row as the refill left it.
    if (panels.selectedMessage >= 0 && panels.selectedMessage < m_messageList->count()) {
        m_messageList->setCurrentRow(panels.selectedMessage);
    }
    m_filling = false;
}

void CGamePanels::FillTopics() {
    m_filling = true;
    Refill(m_topicList, Side().Panels().helpTopics);
    m_filling = false;
}

void CGamePanels::ShowServerFiles() {
    m_filling = true;
    Refill(m_fileList, Side().Panels().soundList);
    m_filling = false;
    m_requestSelected->setEnabled(m_fileList->currentRow() >= 0);
    m_files->show();
    m_files->raise();
    m_files->activateWindow();
}

bool CGamePanels::eventFilter(QObject* watched, QEvent* event) {
    // The connection comes and goes without a panel change: the buttons are brought up
    // to date whenever the window is looked at.
    if (watched == m_boards &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
        UpdateBoardCommands();
    }
    if (event->type() == QEvent::Resize) {
        for (std::size_t i = 0; i < m_screens.size(); ++i) {
            if (watched == m_screens[i].widget) {
                // After the widget has laid its screen out for the new size.
                QTimer::singleShot(0, this, [this, i] { Rewrap(i); });
            }
        }
    }
    // The event is never swallowed: the base filter returns false and it goes on to its target.
    return QObject::eventFilter(watched, event);
}

void CGamePanels::UpdateBoardCommands() {
    // Which buttons may act is worked out from the panel state and the connection by
    // AvailableBoardCommands; this only applies it.
    const BoardCommands commands =
        AvailableBoardCommands(Side().Panels(), Side().IsClientConnected());
    m_boardIndex->setEnabled(commands.requestIndex);
    m_post->setEnabled(commands.post);
    m_reply->setEnabled(commands.reply);
    m_delete->setEnabled(commands.remove);
}

void CGamePanels::PostMessage() {
    // Checked again here, because the buttons are only refreshed on panel changes and on show or
    // activation of the boards window.
    if (!AvailableBoardCommands(Side().Panels(), Side().IsClientConnected()).post) {
        return;
    }
    if (const std::optional<std::string> heading =
            m_ui.AskTitledText("Post Message", HEADING_LABEL, "<no heading>")) {
        Side().PostMessage(*heading);
    }
}

void CGamePanels::ReplyToMessage() {
    const SidePanelState& panels = Side().Panels();
    if (!AvailableBoardCommands(panels, Side().IsClientConnected()).reply) {
        return;
    }
    // The heading is prefilled from the selected message's entry; at() throws if selectedMessage
    // is not a valid index into messages.
    const std::string initial =
        ReplyHeading(panels.messages.at(static_cast<std::size_t>(panels.selectedMessage)));
    if (const std::optional<std::string> heading =
            m_ui.AskTitledText("Post Message Reply", HEADING_LABEL, initial)) {
        // A reply is posted the same way as a new message, only with its own heading.
        Side().PostMessage(*heading);
    }
}

void CGamePanels::DeleteMessage() {
    const SidePanelState& panels = Side().Panels();
    if (AvailableBoardCommands(panels, Side().IsClientConnected()).remove) {
        Side().DeleteMessage(panels.selectedMessage);
    }
}

void CGamePanels::RebuildIdList(const QString& select) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(m_config.InstallDir() / IDENTIFY_FOLDER, error)) {
        // Entries whose file names IdentifyEntryName rejects are skipped; the rest are listed by
        // the name it returns.
        if (const std::optional<std::string> name =
                IdentifyEntryName(entry.path().filename().string())) {
            names.push_back(*name);
        }
    }
    std::sort(names.begin(), names.end());
    m_filling = true;
    Refill(m_idList, names);
    // Reselects the named entry when it is in the new list; with m_filling set this does not read
    // the file again, and an empty or missing name leaves no selection set here.
    const QList<QListWidgetItem*> found = m_idList->findItems(select, Qt::MatchExactly);
    if (!select.isEmpty() && !found.isEmpty()) {
        m_idList->setCurrentItem(found.front());
    }
    m_filling = false;
}

void CGamePanels::ShowIdFile(const QString& name) {
    const std::string file = ToCoreText(name);
    // Names longer than IDENTIFY_NAME_MAX are ignored without a message.
    if (file.size() > IDENTIFY_NAME_MAX) {
        return;
    }
    // Only a regular file: a FIFO planted in the folder must not block the window.
    std::optional<std::string> text = ReadLocalFile(m_config.InstallDir() / IDENTIFY_FOLDER /
                                                    (file + std::string(IDENTIFY_EXTENSION)));
    if (!text) {
        m_ui.StatusLine("Unable to open objid file for reading.");
        return;
    }
    // Only the first IDENTIFY_READ_MAX bytes are shown.
    text->resize(std::min(text->size(), IDENTIFY_READ_MAX));
    ShowText(IDENTIFY, *text);
}

void CGamePanels::OnSidePanelChanged(SidePanel panel) {
    const SidePanelState& state = Side().Panels();
    // Each panel kind refreshes only its own widgets; date/time, ping and progress have nothing
    // here.
    switch (panel) {
    case SidePanel::Who:
        ShowText(WHO, state.who);
        break;
    case SidePanel::Channel:
        ShowChannelText();
        break;
    case SidePanel::Equipment:
        ShowText(EQUIPMENT, state.equipment);
        break;
    case SidePanel::Inventory:
        ShowText(INVENTORY, state.inventory);
        break;
    case SidePanel::HelpTopics:
        FillTopics();
        break;
    case SidePanel::HelpText:
        ShowText(HELP, state.helpText);
        break;
    case SidePanel::Identify: {
        ShowText(IDENTIFY, state.identifyText);
        // The list is rebuilt from the folder, and the file just received is selected when its
        // name passes IdentifyEntryName.
        const std::optional<std::string> name = IdentifyEntryName(state.identifyFile);
        RebuildIdList(name ? FromCoreText(*name) : QString());
        break;
    }
    case SidePanel::Boards:
        FillBoards();
        // A board change refills both lists and the message screen.
        FillMessages();
        ShowText(BOARD, state.messageText);
        break;
    case SidePanel::Messages:
        FillMessages();
        break;
    case SidePanel::MessageText:
        ShowText(BOARD, state.messageText);
        break;
    case SidePanel::Map:
        m_map->update();
        break;
    case SidePanel::SoundList:
        ShowServerFiles();
        break;
    case SidePanel::Editor:
        OpenEditor();
        break;
    case SidePanel::DateTime:
    case SidePanel::Ping:
    case SidePanel::Progress:
        break;
    }
    // Board buttons are refreshed after every panel change, whichever it was.
    UpdateBoardCommands();
}

std::optional<std::filesystem::path> CGamePanels::AskSavePath(std::string_view name,
                                                              std::string_view extension) {
    // The filter is a wildcard plus the extension: ".txt" gives "*.txt".
    const QString filter = QStringLiteral("*") + FromCoreText(extension);
    const QString chosen =
        QFileDialog::getSaveFileName(m_frame, QString(), FromCoreText(name), filter);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    // The chosen name reaches the path as the UTF-8 bytes that toStdString gives.
    return std::filesystem::path(chosen.toStdString());
}
