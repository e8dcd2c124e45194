#pragma once

#include <QString>
#include <functional>

#include "platform/data/SqlSelection.h"

class QObject;

namespace platform {

// A dataset whose rows the database can filter and order, so that a filter model hands it the
// filters and the order instead of selecting rows itself, and a grid watches it read. A dataset
// implements it beside DataSet; the filter model and the grid find it in the table model's
// dataset, whatever class that is.
class DatabaseRows {
public:
    virtual ~DatabaseRows() = default;

    // Read in pages, or every row into memory (grid mode off), from the next open on.
    virtual void setGridMode(bool on) = 0;
    // Open in pages now: select has the database filter and order the rows.
    virtual bool readsInPages() const = 0;
    // The rows `selection` lets through, in its order, once the database has them: the views
    // are reset then. A newer selection cancels one still being read; the empty selection is
    // every row.
    virtual void select(const SqlSelection& selection) = 0;
    // The rows a view shows at once: a select reads that many first, so that they show before
    // the rest of their page, which a condition few rows meet makes slow to fill.
    virtual void setRowsOnScreen(int rows) = 0;

    // What the rows shown lack after a failure in the background, until something is read again.
    enum class ReadProblem {
        None,
        NotSelected,  // the latest select failed: the rows are not those it asked for
        RowsMissing,  // a page or the count could not be read: not every row shows
    };
    virtual ReadProblem readProblem() const = 0;
    // Whether the latest select is still being read: the rows shown are those of the one before.
    virtual bool selecting() const = 0;
    // The number of rows the selection lets through, -1 while they are being counted.
    virtual int countedRows() const = 0;
    // Whether every row, read into memory in the background, is still on its way: the views
    // show none until then.
    virtual bool loadingRows() const = 0;
    // Has `context` hear, on its thread, of the first failure in the background since something
    // was last read there (with the message of databaseMessage), of each change of
    // readProblem, and of each change of selecting, countedRows or loadingRows; until `context`
    // disconnects from the dataset or goes.
    virtual void watchReading(QObject* context, std::function<void(const QString& message)> failed,
                              std::function<void()> problemChanged,
                              std::function<void()> readingChanged) = 0;
    // Stops what is read in the background, for views that no longer show the rows: a select
    // still running is dropped and asked for again by the next select. resumeReading takes up
    // what else was stopped.
    virtual void stopReading() = 0;
    virtual void resumeReading() = 0;
    // Asks again for the rows that could not be read, when the user asks for rows again.
    virtual void retryReading() = 0;
};

}  // namespace platform
