#pragma once
// Dates as the embedded engine stores them: ISO text 'yyyy-mm-dd hh:mm:ss', with '.fff' after
// the seconds when the time has thousandths (DATETIME keeps them to 1/300 of a second). SQL Server's
// texts of dates (day-first, styled by CONVERT) are read and written here.
//
// The dates read here are in UTC: a stored date names a day and a time with no zone, as SQL
// Server's datetime does, so it is never put through the workstation's local time. That asks
// no time zone (which, with TZ unset, costs a read of the zone file for every value), keeps
// arithmetic on them free of daylight-saving jumps, and leaves a day whose local midnight does
// not exist (30/12/2007 and 19/10/2008 in Buenos Aires) a valid date like any other.
#include <QDateTime>
#include <QString>

namespace kv::ado::sqlite {

// The stored form 'yyyy-mm-dd hh:mm:ss[.fff]' straight from its UTF-8 bytes, for whole columns of
// dates; false when the bytes hold any other form or no real day and time.
bool LeeFechaISO(const char* texto, int largo, QDate& dia, QTime& hora);

// ISO 'yyyy-mm-dd[ hh:mm[:ss[.fff]]]' (also with a 'T'), or day-first
// 'dd/mm/yyyy[ hh:mm[:ss]]'; an invalid QDateTime for anything else.
QDateTime LeeFechaSQL(const QString& texto);
// Day-first 'd/m/yy[yy][ hh:mm[:ss[.fff]]]', also with '-' or '.' between the parts (what
// SQL Server reads under SET DATEFORMAT dmy).
QDateTime LeeFechaDiaPrimero(const QString& texto);
// SQL Server's language-neutral forms: 'yyyymmdd[ hh:mm[:ss[.fff]]]' and
// 'yyyy-mm-ddThh:mm[:ss[.fff]]'; an invalid QDateTime for anything else.
QDateTime LeeFechaNeutra(const QString& texto);
// A text converted to a date as CONVERT(DATETIME, texto, estilo) does under SET DATEFORMAT
// dmy: month first for the US styles (1, 101, 10, 110), the neutral forms, the stored form
// and day-first otherwise (estilo 0: none given).
QDateTime LeeFechaEstilo(const QString& texto, int estilo);
// The time as DATETIME holds it: in ticks of 1/300 of a second, the thousandths rounded to the
// nearest tick, so .999 is the next second (and 23:59:59.999 the next day).
QDateTime AlTicDatetime(const QDateTime& f);
// 'yyyy-mm-dd hh:mm:ss', or 'yyyy-mm-dd hh:mm:ss.fff' when it has thousandths: the stored form.
QString TextoFechaISO(const QDateTime& f);
// CONVERT(varchar, date, style) for the styles SQL Server defines (103 = dd/mm/yyyy, ...).
QString TextoFechaEstilo(const QDateTime& f, int estilo);

}  // namespace kv::ado::sqlite
