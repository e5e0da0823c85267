// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace jv {

// What the user is shown when the calendar store refused a direct write.
struct StoreFailureAlertContent
{
    enum class Kind { StoreFailure, ListDeletion, UnsavedEditsKept, RefusedWrite, WriteFailed };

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
    // The store refused a change for good (`StoreResult::permanent`): `error` is its account,
    // naming the file. The change is not tried again; the requests of one burst give one
    // message listing each distinct error, and the items are fetched again first, so that
    // they show the files' content.
    void requestRefusedWrite(const QString &error);
    // Writing changes failed in a way that may pass (a full disk, a file system mounted
    // read-only): `error` is the store's account, naming the file. The changes stay queued and
    // are written as soon as the store accepts them; the caller asks once per failure, not for
    // every try.
    void requestWriteFailed(const QString &error);

    // The two actions the debounced requests run (main thread).
    void eventStoreFailedAction();
    void eventStoreFailedActionListBug();
    void presentUnsavedEditsKept();
    void presentRefusedWrites();
    void presentWriteFailed();

    static StoreFailureAlertContent storeFailureContent();
    static StoreFailureAlertContent listDeletionContent(const QString &error);
    static StoreFailureAlertContent unsavedEditsKeptContent();
    static StoreFailureAlertContent refusedWriteContent(const QStringList &errors);
    static StoreFailureAlertContent writeFailedContent(const QString &error);

private:
    void request(const QString &actionName, void (StoreFailureAlert::*action)());
    void resetStoreAndFetch();
    void present(const StoreFailureAlertContent &content);

    QString m_listDeletionError; // of the latest request
    QStringList m_refusedWrites; // of the burst not yet shown
    QString m_writeFailure;      // of the latest request
};

} // namespace jv
