#pragma once
// The screen device: shows laid-out pages one at a time in a scroll box, with the zoom
// settings of a report preview (page width, whole page, a percentage) and page
// navigation. A page number out of range shows the nearest page.
#include <QScrollArea>
#include <vector>

#include "platform/report/ReportPage.h"

class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    static constexpr int kDeadSpace = 30; // pixels around the page

    explicit ReportViewer(QWidget* parent = nullptr);

    void setPages(std::vector<ReportPage> pages);
    const std::vector<ReportPage>& pages() const { return pages_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int absolutePageNo() const { return page_; } // 1-based; 0 without pages

    void gotoPage(int number);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(page_ - 1); }
    void nextPage() { gotoPage(page_ + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomSetting(ZoomSetting setting);
    void setZoomPercentage(int percentage); // also makes the setting Percentage
    // The scale in use: 1.0 shows the page in its real size on the screen.
    double scale() const { return scale_; }

    QString status() const { return status_; }

    // The print dialog, then the pages on the printer; false when cancelled.
    bool print();

signals:
    void pageChanged(int absolutePageNo);
    void statusChanged(const QString& status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageWidget;
    QSizeF pageSizePixels() const; // at 100 %
    void updateScale();
    void setStatus(const QString& status);

    PageWidget* pageWidget_;
    std::vector<ReportPage> pages_;
    int page_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    double scale_ = 1.0;
    QString status_;
};
