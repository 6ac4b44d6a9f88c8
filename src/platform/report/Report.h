#pragma once
// A banded report: the page, the bands, the groups and the data pipeline. Laid out once
// into pages (ReportLayout); devices paint the pages.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/Band.h"
#include "platform/report/PageSetup.h"

class DataPipeline;

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup page;
    Band title{BandKind::Title};           // once, on the first page under the header
    Band pageHeader{BandKind::PageHeader}; // on top of every page
    Band detail{BandKind::Detail};         // once per record
    Band summary{BandKind::Summary};       // once, after the last record
    Band pageFooter{BandKind::PageFooter}; // at the foot of every page

    // Groups, outermost first.
    ReportGroup& addGroup(const QString& field);
    const std::vector<std::unique_ptr<ReportGroup>>& groups() const { return groups_; }

    // The records; none means one pass with no detail.
    void setPipeline(std::shared_ptr<DataPipeline> pipeline) { pipeline_ = std::move(pipeline); }
    const DataPipeline* pipeline() const { return pipeline_.get(); }

    // Where PrintReport sends the pages: the preview window, the printer (with its print
    // dialog) or the PDF file named in `textFileName`.
    enum class Device { Screen, Printer, PdfFile };
    Device deviceType = Device::Screen;
    QString textFileName;

    // Runs before the report is laid out (the place to fill labels from the session).
    std::function<void(Report&)> BeforePrint;
    // The date and time of the print; the clock's when left null.
    QDateTime printDateTime;

    // An item of any band by its name; nullptr when none has it.
    ReportItem* findItem(const QString& name) const;
    template <typename T> T* item(const QString& name) const {
        return dynamic_cast<T*>(findItem(name));
    }
    std::vector<const Band*> bands() const;

private:
    std::vector<std::unique_ptr<ReportGroup>> groups_;
    std::shared_ptr<DataPipeline> pipeline_;
};
