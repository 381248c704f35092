#include "HistoryChecks.h"

namespace vcat::history {

namespace {

// The body runs with a search path of the catalog alone: every name in it is qualified.
QString TableInBody(const HistoryPlace &place)
{
    return place.guarded ? place.Table() : QStringLiteral("public.") + place.Table();
}

// The server's time as an entry carries it: the transaction's start, in the time zone of the
// session that made the checks (pinned, so a session of another zone cannot date an entry).
QString TimeFunction(const HistoryPlace &place)
{
    return QStringLiteral("CREATE FUNCTION %1() RETURNS text LANGUAGE sql STABLE "
                          "SET search_path = pg_catalog, pg_temp SET \"TimeZone\" FROM CURRENT "
                          "AS $$SELECT to_char(transaction_timestamp(), 'YYYY-MM-DD HH24:MI:SS')$$")
        .arg(place.Qualified(QStringLiteral("dsign_history_time")));
}

// Every entry is the next one, of now, by a role that may change the categories: no other role
// writes one, none is back-dated, and no number can be taken that leaves none after it.
QString AppendCheck(const HistoryPlace &place)
{
    return QStringLiteral(
               "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
               "SET search_path = pg_catalog, pg_temp SET \"TimeZone\" FROM CURRENT AS $$\n"
               "DECLARE head_seq integer; head_hash text;\n"
               "BEGIN\n"
               "  IF NOT (has_table_privilege('public.dsign', 'INSERT') OR has_table_privilege('public.dsign', 'UPDATE')\n"
               "          OR has_table_privilege('public.dsign', 'DELETE')) THEN\n"
               "    RAISE EXCEPTION '变更记录只由凭证类别的变更写入，角色 % 不能改凭证类别', current_user USING ERRCODE = '42501';\n"
               "  END IF;\n"
               "  SELECT i_seq, chash INTO head_seq, head_hash FROM %2 ORDER BY i_seq DESC LIMIT 1;\n"
               "  IF NOT FOUND THEN\n"
               "    IF NEW.caction <> '起始' OR NEW.i_seq <> 0 OR NEW.cprevhash <> '' THEN\n"
               "      RAISE EXCEPTION '变更记录从起始记录开始' USING ERRCODE = '23514';\n"
               "    END IF;\n"
               "  ELSIF NEW.caction = '起始' OR NEW.i_seq <> head_seq + 1 OR NEW.cprevhash <> head_hash THEN\n"
               "    RAISE EXCEPTION '变更记录只能接在最后一条（第 % 条）之后', head_seq USING ERRCODE = '23514';\n"
               "  END IF;\n"
               "  IF NEW.ctime <> to_char(transaction_timestamp(), 'YYYY-MM-DD HH24:MI:SS') THEN\n"
               "    RAISE EXCEPTION '变更记录的时间须是服务器的当前时间' USING ERRCODE = '23514';\n"
               "  END IF;\n"
               "  RETURN NEW;\n"
               "END $$")
        .arg(place.Qualified(QStringLiteral("dsign_history_append")), TableInBody(place));
}

QString KeepCheck(const HistoryPlace &place)
{
    return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$\n"
                          "BEGIN\n"
                          "  RAISE EXCEPTION '变更记录只能添加，不能修改、删除或清空' USING ERRCODE = '42501';\n"
                          "END $$")
        .arg(place.Qualified(QStringLiteral("dsign_history_keep")));
}

} // namespace

QStringList PostgresChecks(const HistoryPlace &place)
{
    const QString keep = place.Qualified(QStringLiteral("dsign_history_keep"));
    QStringList statements{TimeFunction(place), AppendCheck(place), KeepCheck(place),
                           QStringLiteral("CREATE TRIGGER dsign_history_append BEFORE INSERT ON %1 FOR EACH ROW "
                                          "EXECUTE FUNCTION %2()")
                               .arg(place.Table(), place.Qualified(QStringLiteral("dsign_history_append")))};
    for (const QString &table : {place.Table(), place.StartMark()}) {
        statements << QStringLiteral("CREATE TRIGGER dsign_history_keep BEFORE UPDATE OR DELETE ON %1 FOR EACH ROW "
                                     "EXECUTE FUNCTION %2()").arg(table, keep)
                   << QStringLiteral("CREATE TRIGGER dsign_history_keep_all BEFORE TRUNCATE ON %1 FOR EACH STATEMENT "
                                     "EXECUTE FUNCTION %2()").arg(table, keep);
    }
    return statements;
}

QStringList PostgresCheckFunctions(const HistoryPlace &place)
{
    return {place.Qualified(QStringLiteral("dsign_history_time")) + QStringLiteral("()"),
            place.Qualified(QStringLiteral("dsign_history_append")) + QStringLiteral("()"),
            place.Qualified(QStringLiteral("dsign_history_keep")) + QStringLiteral("()")};
}

QString ServerTime(Database &db, const HistoryPlace &place)
{
    auto rs = db.OpenRecordset(QStringLiteral("select %1() as t").arg(place.Qualified(QStringLiteral("dsign_history_time"))),
                               dbOpenSnapshot);
    const QString time = rs->Fields(QStringLiteral("t")).Value.toString();
    rs->Close();
    return time;
}

} // namespace vcat::history
