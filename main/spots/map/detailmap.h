#pragma once

#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QStackedWidget;

namespace velorin {
struct Globals;
}

namespace velorin::radio::map {

// The Detail Map window: one atlas page (a PDF of the data folder's maps
// folder) chosen on the great circle map. Showing it again with the same
// page does not reload it.
class Form19 : public QWidget
{
    Q_OBJECT

public:
    explicit Form19(Globals &g, QWidget *parent = nullptr);
    ~Form19() override;

    QPdfView *WebBrowser1 = nullptr;
    QLabel *missing = nullptr;

    // Loads the page named by the map when it differs from the last one.
    void activatePage();
    QString lastPage() const { return m_lastPage; }
    QString pagePath(const QString &page) const;
    bool pageShown() const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Globals &m_g;
    QPdfDocument *m_document = nullptr;
    QStackedWidget *m_stack = nullptr;
    QString m_lastPage;
    bool m_firstShow = true;
};

} // namespace velorin::radio::map
