#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vcat {

enum RecordsetType : int {
    dbOpenDynaset = 2,  // rows can be found, added and edited
    dbOpenSnapshot = 4, // read only
};

// What Fields(name) gives: the value of one field of the current row; a null QVariant is Null.
struct Field {
    QVariant Value;
};

// A set of rows with a current row. Every operation may throw DataError.
class Recordset {
public:
    virtual ~Recordset() = default;

    // True when there is no current row ("EOF" is a C macro, hence the spelling).
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;

    virtual Field Fields(const QString &name) const = 0;
    // Sets a field of the row being added or edited.
    virtual void Collect(const QString &name, const QVariant &value) = 0;

    virtual void AddNew() = 0;
    virtual void Edit() = 0;
    virtual void Update() = 0;

    // criteria is an SQL condition without WHERE, with ? wherever a value stands; the values
    // come in params and are bound, never spliced.
    virtual void FindFirst(const QString &criteria, const QVariantList &params = {}) = 0;
    virtual bool NoMatch() const = 0;

    virtual QVariant LastModified() const = 0;
    virtual QVariant Bookmark() const = 0;
    virtual void SetBookmark(const QVariant &bookmark) = 0;

    virtual void Close() = 0;
};

} // namespace vcat
