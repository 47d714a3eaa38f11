#pragma once

// Service lists of satellite receivers in the two open formats: Enigma2's lamedb (versions
// 4 and 5, with satellites.xml for the satellites' names) and VDR's channels.conf. Each
// service becomes a channel with the tuning, PIDs, identifiers and encryption the record
// holds; what it cannot hold is counted by field.

#include "exchange/UImport.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace ReceiverList {

// Orbital positions in tenths of a degree, west negative, to the satellites' names.
using TSatelliteNames = std::map<int, QString>;

// satellites.xml: every <sat name=... position=...>. Raises EImportError naming the line of
// XML that does not parse.
TSatelliteNames ReadSatellitesXml(const QByteArray& bytes, const QString& fileName);

// Whether the bytes start as a lamedb does ("eDVB services /4/" or "/5/").
bool IsLamedb(const QByteArray& bytes);

// lamedb version 4 or 5. Raises EImportError naming file and line for a line that does not
// follow the format (a wrong count of fields, a service of no transponder, an unknown version).
TImportResult ReadLamedb(const QByteArray& bytes, const QString& fileName,
                         const TSatelliteNames& satellites);

// VDR's channels.conf: one channel a line of 13 fields, group lines (":name") skipped.
TImportResult ReadChannelsConf(const QByteArray& bytes, const QString& fileName);

// The root of a satellite without a name: "19.2°E", "30.0°W".
QString PositionText(int tenths);

} // namespace ReceiverList
