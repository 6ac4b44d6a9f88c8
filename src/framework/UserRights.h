#pragma once
// The user's restrictions in this session, as the host's package gives them: may not
// create, change or delete records.
class Database;

struct UserRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // One query on DUAL; a failure reaches the caller.
    static UserRights Le(Database& database);
};
