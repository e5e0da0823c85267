#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace jv {

// What the user is shown when the calendar store refused a direct write.
struct StoreFailureAlertContent
{
    enum class Kind { StoreFailure, ListDeletion, UnsavedEditsKept };

    Kind kind = Kind::StoreFailure;
    QString messageText;     // the product name
    QString informativeText; // what went wrong
    QString buttonTitle;     // the one button
    QString imageName;       // the application image shown in the alert
    bool warningStyle = true;
};

// The alert after a refused write to the calendar store, in two kinds that are requested and
// debounced separately: the general store failure and the refused list deletion. Requests may
// come from any thread; each kind shows once, 0.2 s after the last request of its kind. Before
// it is shown the item store's calendar caches are emptied, the store connection is reset and
// a fetch is started; nothing follows the button.
//
// The alert itself is shown by the presenter the application installs (a modal message box);
// without one the text goes to the console.
class StoreFailureAlert : public QObject
{
    Q_OBJECT

public:
    using Presenter = std::function<void(const StoreFailureAlertContent &)>;

    static StoreFailureAlert &shared();

    // Installs the presenter for the whole process (main thread); an empty one restores the
    // console presenter.
    static void setPresenter(Presenter presenter);

    void requestStoreFailure();
    // `error` is the store's own account of what failed.
    void requestListDeletionFailure(const QString &error);
    // Edits the store kept refusing were put aside and will be offered again.
    void requestUnsavedEditsKept();

    // The two actions the debounced requests run (main thread).
    void eventStoreFailedAction();
    void eventStoreFailedActionListBug();
    void presentUnsavedEditsKept();

    static StoreFailureAlertContent storeFailureContent();
    static StoreFailureAlertContent listDeletionContent(const QString &error);
    static StoreFailureAlertContent unsavedEditsKeptContent();

private:
    void request(const QString &actionName, void (StoreFailureAlert::*action)());
    void resetStoreAndFetch();
    void present(const StoreFailureAlertContent &content);

    QString m_listDeletionError; // of the latest request
};

} // namespace jv
