#pragma once
// Several statements sent as one server block ("BEGIN … END;"): they succeed or fail
// together, and a block may end with a commit of its own.
#include <QStringList>

#include "platform/data/Params.h"

class Database;

class ServerBlock {
public:
    explicit ServerBlock(Database& database) : database_(database) {}

    ServerBlock& Add(const QString& statement);
    ServerBlock& CommitAtEnd() {
        commit_ = true;
        return *this;
    }
    Param& ParamByName(const QString& name) { return params_.ParamByName(name); }
    Params& Parameters() { return params_; }

    // Runs every statement; on a failure the block's own work is undone and the error
    // goes on. Work done before the block is left as it was.
    void Exec();

private:
    Database& database_;
    QStringList statements_;
    QStringList names_;
    Params params_;
    bool commit_ = false;
};
