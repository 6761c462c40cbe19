#pragma once

#include "connection/SessionObserver.h"

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <memory>
#include <vector>

class CChildView;
class CMapWindow;
class CMudScreen;
class CMudScreenWidget;
class CSideChannel;
class CWindowPlacements;
class CZezConfig;
class QDialog;
class QEvent;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class UiHost;

// The font slots of the panels' screens.
inline constexpr std::size_t FONT_WHO = 2;
inline constexpr std::size_t FONT_CHANNEL = 3;
inline constexpr std::size_t FONT_INVENTORY = 4;
inline constexpr std::size_t FONT_EQUIPMENT = 5;

// The game panels fed by the client server: who/channel, inventory/equipment,
// identification, boards, server help, the map, the server files dialog and the
// server-requested editor. They draw the side channel's panel state and turn clicks into
// its requests; they live as long as the main window.
class CGamePanels : public QObject, public SessionObserver {
    Q_OBJECT

public:
    struct Panel {
        QString menuText;
        QWidget* window;
    };

    CGamePanels(CChildView& view, CZezConfig& config, UiHost& ui, QWidget* frame);
    ~CGamePanels() override;

    // Each panel's placement is kept per profile from now on.
    void AddPlacements(CWindowPlacements& placements);
    // The panels the View menu shows and hides.
    const std::vector<Panel>& Panels() const { return m_panels; }

    QWidget* WhoChanWindow() const { return m_whoChan; }
    QWidget* InvEqWindow() const { return m_invEq; }
    QWidget* IdWindow() const { return m_id; }
    QWidget* BoardWindow() const { return m_boards; }
    QWidget* HelpWindow() const { return m_help; }
    CMapWindow* MapWindow() const { return m_map; }
    QDialog* ServerFilesDialog() const { return m_files; }
    QDialog* EditDialog() const { return m_editor; }
    CMudScreen& Screen(std::size_t index) { return *m_screens.at(index).screen; }

    QListWidget* IdList() const { return m_idList; }
    QListWidget* BoardList() const { return m_boardList; }
    QListWidget* MessageList() const { return m_messageList; }
    QListWidget* TopicList() const { return m_topicList; }
    QListWidget* FileList() const { return m_fileList; }
    QPushButton* PostButton() const { return m_post; }
    QPushButton* ReplyButton() const { return m_reply; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* BoardIndexButton() const { return m_boardIndex; }
    QPushButton* SelectedFileButton() const { return m_requestSelected; }
    QPlainTextEdit* EditText() const { return m_editText; }

    // The screens, in the order their fonts are chosen.
    enum ScreenIndex : std::size_t { WHO, CHANNEL, INVENTORY, EQUIPMENT, IDENTIFY, BOARD, HELP };

    // SessionObserver
    void OnSidePanelChanged(SidePanel panel) override;
    std::optional<std::filesystem::path> AskSavePath(std::string_view name,
                                                     std::string_view extension) override;

    // The commands of the panels.
    void PostMessage();
    void ReplyToMessage();
    void DeleteMessage();
    void RebuildIdList(const QString& select = QString());
    void ShowIdFile(const QString& name);
    void UpdateBoardCommands();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TextScreen {
        std::unique_ptr<CMudScreen> screen;
        CMudScreenWidget* widget = nullptr;
        // What the screen shows and the width it was wrapped at, so that the text is wrapped
        // again when the window's width changes (it may arrive while the panel is hidden).
        std::string shown;
        int wrapColumns = 0;
    };

    CSideChannel& Side();
    QWidget* NewPanel(const QString& title, QMenu** options);
    CMudScreenWidget* NewScreen(QWidget* parent);
    void AddFontCommand(QMenu* menu, const QString& text, std::size_t screen, std::size_t slot);
    void ShowText(std::size_t screen, std::string_view text);
    void ShowChannelText();
    void Rewrap(std::size_t screen);
    void BuildWhoChan();
    void BuildInvEq();
    void BuildId();
    void BuildBoards();
    void BuildHelp();
    void BuildServerFiles();
    void BuildEditor();
    void FillBoards();
    void FillMessages();
    void FillTopics();
    void ShowServerFiles();
    void OpenEditor();

    CChildView& m_view;
    CZezConfig& m_config;
    UiHost& m_ui;
    QWidget* m_frame;
    std::vector<TextScreen> m_screens;
    std::vector<Panel> m_panels;
    std::vector<QMenu*> m_optionsMenus;
    std::size_t m_channelShown = 0;

    QWidget* m_whoChan = nullptr;
    QWidget* m_invEq = nullptr;
    QWidget* m_id = nullptr;
    QWidget* m_boards = nullptr;
    QWidget* m_help = nullptr;
    CMapWindow* m_map = nullptr;
    QDialog* m_files = nullptr;
    QDialog* m_editor = nullptr;

    QListWidget* m_idList = nullptr;
    QListWidget* m_boardList = nullptr;
    QListWidget* m_messageList = nullptr;
    QListWidget* m_topicList = nullptr;
    QListWidget* m_fileList = nullptr;
    QPushButton* m_boardIndex = nullptr;
    QPushButton* m_post = nullptr;
    QPushButton* m_reply = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_requestSelected = nullptr;
    QPlainTextEdit* m_editText = nullptr;
    // While the lists are refilled from the state, their selection signals send nothing.
    bool m_filling = false;
};
