#include "platform/mailclient/MailClientWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtGui/QAction>
#include <QtGui/QBitmap>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <functional>

#include "platform/automation/Text.h"
#include "platform/mail/CommandBars.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::mailclient {
namespace {

using automation::Ref;

constexpr const char* kMenuBar = "Menu Bar";
constexpr int32_t kIconAndCaption = 3;  // msoButtonIconAndCaption
// The client's built-in faces that add-ins name, drawn with the style's icons.
constexpr int32_t kHelpFace = 3278;
constexpr int32_t kSynchronizeFace = 1759;
constexpr int kEntryIdRole = Qt::UserRole;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A caption without its access-key marks, for comparing what a person reads.
std::string Plain(std::string_view caption) {
  std::string plain;
  for (size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] == '&' && at + 1 < caption.size()) ++at;
    plain += caption[at];
  }
  return plain;
}

bool Named(const QString& caption, std::string_view name) { return Plain(caption.toStdString()) == Plain(name); }

// The close box closes the client's window: the main window says so before it goes.
class MainWindow : public QMainWindow {
public:
  std::function<void()> closing;

protected:
  void closeEvent(QCloseEvent* event) override {
    if (closing) closing();
    event->accept();
  }
};

// A picture that a control was given: a file, and with a mask (a file whose
// white pixels are clear) drawn only where the mask is dark.
QIcon PictureIcon(const automation::Variant& picture, const automation::Variant& mask) {
  QPixmap face(Q(picture.ToString()));
  if (face.isNull()) return {};
  if (!mask.IsEmpty()) {
    const QImage clear(Q(mask.ToString()));
    if (!clear.isNull()) face.setMask(QBitmap::fromImage(clear.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)));
  }
  return QIcon(face);
}

QIcon FaceIcon(const mail::CommandBarControl& control, const QStyle& style) {
  if (!control.Picture().IsEmpty()) return PictureIcon(control.Picture(), control.Mask());
  switch (control.FaceId()) {
    case kHelpFace:
      return style.standardIcon(QStyle::SP_DialogHelpButton);
    case kSynchronizeFace:
      return style.standardIcon(QStyle::SP_BrowserReload);
    default:
      return {};
  }
}

// Calls show for each visible control in order, saying whether a group line
// goes before it: one that begins a group, after another shown control.
template <class Show> void ForEachShown(const mail::CommandBarControls& controls, Show show) {
  bool first = true;
  for (int32_t at = 1; at <= controls.Count(); ++at) {
    const Ref<mail::CommandBarControl> control = controls.Item(at);
    if (!control->Visible()) continue;
    show(control, control->BeginGroup() && !first);
    first = false;
  }
}

// A toolbar button shows its face alone unless its style asks for the
// caption too; one without a face shows its caption.
Qt::ToolButtonStyle ButtonStyle(const mail::CommandBarControl& control, bool hasFace) {
  if (!hasFace) return Qt::ToolButtonTextOnly;
  return control.Style() == kIconAndCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
}

std::vector<std::string> Captions(const QList<QAction*>& actions) {
  std::vector<std::string> captions;
  for (const QAction* action : actions)
    captions.push_back(action->isSeparator() ? "-" : Plain(action->text().toStdString()));
  return captions;
}

}  // namespace

struct MailClientWindow::Impl {
  Ref<mail::NameSpace> mapi;
  Ref<mail::Explorer> explorer;
  MainWindow window;
  QTreeWidget* folders = new QTreeWidget;
  QListWidget* contacts = new QListWidget;
  QEventLoop* running = nullptr;

  // A control's action, whose trigger is the control's click.
  QAction* Action(const Ref<mail::CommandBarControl>& control, QObject* parent) {
    auto* action = new QAction(Q(control->Caption()), parent);
    action->setIcon(FaceIcon(*control, *window.style()));
    action->setToolTip(Q(control->TooltipText().empty() ? Plain(control->Caption()) : control->TooltipText()));
    QObject::connect(action, &QAction::triggered, [control] { control->Execute(); });
    return action;
  }

  // The shown controls of the menu bar or of a popup, as its menus and items.
  template <class Menus> void Fill(Menus& menus, const mail::CommandBarControls& controls) {
    ForEachShown(controls, [&](const Ref<mail::CommandBarControl>& control, bool groupLine) {
      if (groupLine) menus.addSeparator();
      if (control->Type() == mail::msoControlPopup)
        Fill(*menus.addMenu(Q(control->Caption())), *control->Controls());
      else
        menus.addAction(Action(control, &menus));
    });
  }

  // A toolbar's button: a popup opens its menu at once; a button shows its
  // face, with its caption beside it when its style asks for both.
  QToolButton* ToolButton(const Ref<mail::CommandBarControl>& control, QToolBar& toolbar) {
    auto* button = new QToolButton(&toolbar);
    if (control->Type() == mail::msoControlPopup) {
      auto* menu = new QMenu(button);
      Fill(*menu, *control->Controls());
      button->setMenu(menu);
      button->setPopupMode(QToolButton::InstantPopup);
      button->setText(Q(control->Caption()));
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      return button;
    }
    button->setDefaultAction(Action(control, button));
    button->setToolButtonStyle(ButtonStyle(*control, !button->icon().isNull()));
    return button;
  }

  void AddToolbar(const mail::CommandBar& bar) {
    QToolBar& toolbar = *window.addToolBar(Q(bar.Name()));
    toolbar.setObjectName(Q(bar.Name()));
    ForEachShown(*bar.Controls(), [&](const Ref<mail::CommandBarControl>& control, bool groupLine) {
      if (groupLine) toolbar.addSeparator();
      toolbar.addWidget(ToolButton(control, toolbar));
    });
    // Shown now, not when the event loop next runs: the bars come after the window.
    toolbar.show();
  }

  void RemoveToolbars() {
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
      window.removeToolBar(toolbar);
      delete toolbar;
    }
  }

  QToolBar* Toolbar(std::string_view name) const {
    for (QToolBar* toolbar : window.findChildren<QToolBar*>())
      if (toolbar->objectName().toStdString() == name) return toolbar;
    return nullptr;
  }

  QMenu* Menu(std::string_view caption) const {
    for (QAction* action : window.menuBar()->actions())
      if (action->menu() != nullptr && Named(action->text(), caption)) return action->menu();
    return nullptr;
  }

  // The client's own item at the end of its File menu: Quit closes the
  // window, as its close box does.
  void AddQuit() {
    QMenu* file = Menu("File");
    if (file == nullptr) return;
    if (!file->isEmpty()) file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, &window, &QWidget::close);
  }

  void AddFolders(const mail::Folders& children, QTreeWidgetItem* parent) {
    for (int32_t at = 1; at <= children.Count(); ++at) {
      const Ref<mail::MAPIFolder> folder = children.Item(automation::Variant(at));
      auto* item = parent == nullptr ? new QTreeWidgetItem(folders) : new QTreeWidgetItem(parent);
      item->setText(0, Q(folder->Name()));
      item->setData(0, kEntryIdRole, Q(folder->EntryID()));
      if (folder->EntryID() == explorer->CurrentFolder()->EntryID()) folders->setCurrentItem(item);
      AddFolders(*folder->Folders(), item);
    }
  }

  // The contacts of the explorer's folder by name, as a person reads the
  // names: in their order whatever the letter case.
  void ShowContacts() {
    QStringList names;
    const Ref<mail::Items> items = explorer->CurrentFolder()->Items();
    for (int32_t at = 1; at <= items->Count(); ++at) {
      const Ref<mail::ContactItem> contact = items->Item(at);
      names << Q(contact->FileAs().empty() ? contact->FullName() : contact->FileAs());
    }
    std::ranges::stable_sort(names,
                             [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    contacts->clear();
    contacts->addItems(names);
    window.setWindowTitle(Q(explorer->CurrentFolder()->Name() + " - Mail"));
  }

  // The person chose a folder in the tree: the explorer shows it.
  void FolderChosen(const QTreeWidgetItem* item) {
    if (item == nullptr) return;
    explorer->SetCurrentFolder(
        mapi->GetFolderFromID(item->data(0, kEntryIdRole).toString().toStdString(), automation::Variant::Missing()));
    ShowContacts();
  }
};

MailClientWindow::MailClientWindow(const Ref<mail::Application>& application, Ref<mail::Explorer> explorer)
    : impl_(std::make_unique<Impl>()) {
  impl_->mapi = application->GetNamespace("MAPI");
  impl_->explorer = std::move(explorer);
  auto* panes = new QSplitter(&impl_->window);
  impl_->folders->setHeaderLabel(QStringLiteral("Folders"));
  panes->addWidget(impl_->folders);
  panes->addWidget(impl_->contacts);
  panes->setStretchFactor(1, 1);
  impl_->window.setCentralWidget(panes);
  impl_->window.resize(760, 480);
  impl_->AddFolders(*impl_->mapi->Folders(), nullptr);
  impl_->folders->expandAll();
  impl_->ShowContacts();
  QObject::connect(impl_->folders, &QTreeWidget::currentItemChanged,
                   [impl = impl_.get()](QTreeWidgetItem* item) { impl->FolderChosen(item); });
  impl_->window.closing = [impl = impl_.get()] {
    impl->explorer->Close();
    if (impl->running != nullptr) impl->running->quit();
  };
  ShowCommandBars();
}

MailClientWindow::~MailClientWindow() = default;

void MailClientWindow::Show() {
  impl_->ShowContacts();
  impl_->window.show();
}

void MailClientWindow::ShowCommandBars() {
  const Ref<mail::CommandBars> bars = impl_->explorer->CommandBars();
  impl_->RemoveToolbars();
  for (int32_t at = 1; at <= bars->Count(); ++at) {
    const Ref<mail::CommandBar> bar = bars->Item(automation::Variant(at));
    if (automation::EqualsNoCase(bar->Name(), kMenuBar)) {
      impl_->window.menuBar()->clear();
      impl_->Fill(*impl_->window.menuBar(), *bar->Controls());
      impl_->AddQuit();
    } else if (bar->Visible()) {
      impl_->AddToolbar(*bar);
    }
  }
}

bool MailClientWindow::ClickMenuItem(std::string_view menu, std::string_view item) {
  const QMenu* shown = impl_->Menu(menu);
  if (shown == nullptr) return false;
  for (QAction* action : shown->actions()) {
    if (action->isSeparator() || !action->isEnabled() || !Named(action->text(), item)) continue;
    action->trigger();
    return true;
  }
  return false;
}

std::vector<std::string> MailClientWindow::MenuItems(std::string_view menu) const {
  const QMenu* shown = impl_->Menu(menu);
  return shown == nullptr ? std::vector<std::string>{} : Captions(shown->actions());
}

std::vector<std::string> MailClientWindow::ToolbarButtons(std::string_view toolbar) const {
  const QToolBar* shown = impl_->Toolbar(toolbar);
  if (shown == nullptr) return {};
  std::vector<std::string> buttons;
  for (QAction* action : shown->actions()) {
    const auto* button = qobject_cast<const QToolButton*>(shown->widgetForAction(action));
    buttons.push_back(button == nullptr ? "-" : Plain(button->text().toStdString()));
  }
  return buttons;
}

std::vector<std::string> MailClientWindow::FolderTree() const {
  std::vector<std::string> lines;
  const std::function<void(const QTreeWidgetItem&, size_t)> add = [&](const QTreeWidgetItem& item, size_t depth) {
    lines.push_back(std::string(2 * depth, ' ') + item.text(0).toStdString());
    for (int child = 0; child < item.childCount(); ++child) add(*item.child(child), depth + 1);
  };
  for (int top = 0; top < impl_->folders->topLevelItemCount(); ++top) add(*impl_->folders->topLevelItem(top), 0);
  return lines;
}

std::vector<std::string> MailClientWindow::Contacts() const {
  std::vector<std::string> names;
  for (int row = 0; row < impl_->contacts->count(); ++row) names.push_back(impl_->contacts->item(row)->text().toStdString());
  return names;
}

bool MailClientWindow::SaveScreenshot(const std::filesystem::path& file, const QWidget* over) const {
  // Bars shown since the event loop last ran take their places first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QPixmap window = impl_->window.grab();
  if (over == nullptr) return window.save(Q(file.string()), "PNG");
  const QPixmap front = const_cast<QWidget*>(over)->grab();
  // The window over the right half of the client's, so that the folders and
  // the contacts still show; the screen beside them a dark grey.
  const int left = window.width() - front.width() / 2;
  QImage both(left + front.width(), std::max(window.height(), front.height()), QImage::Format_RGB32);
  both.fill(QColor(96, 96, 96));
  QPainter painter(&both);
  painter.drawPixmap(0, 0, window);
  painter.drawPixmap(left, (both.height() - front.height()) / 2, front);
  painter.end();
  return both.save(Q(file.string()), "PNG");
}

void MailClientWindow::RunUntilClosed() {
  if (!impl_->window.isVisible()) return;
  QEventLoop loop;
  impl_->running = &loop;
  loop.exec();
  impl_->running = nullptr;
}

MailClient::MailClient(const Ref<mail::Application>& application)
    : window_(application,
              application->Explorers()->Add(application->GetNamespace("MAPI")->GetDefaultFolder(mail::olFolderContacts))),
      host_(application) {}

void MailClient::Start(const mail::AddInManifest& manifest) {
  window_.Show();
  host_.Start(manifest);
  window_.ShowCommandBars();
}

}  // namespace pellamor::mailclient
