<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChannelColumns</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>Tuner Type</source>
        <translation>Tunertyp</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Polarisation/Modulation</source>
        <translation>Polarisation/Modulation</translation>
    </message>
    <message>
        <source>Symbol Rate</source>
        <translation>Symbolrate</translation>
    </message>
    <message>
        <source>Orbital Position</source>
        <translation>Orbitalposition</translation>
    </message>
    <message>
        <source>Service ID</source>
        <translation>Service-ID</translation>
    </message>
    <message>
        <source>Transport Stream ID</source>
        <translation>Transportstream-ID</translation>
    </message>
    <message>
        <source>Network ID</source>
        <translation>Netzwerk-ID</translation>
    </message>
    <message>
        <source>Video PID</source>
        <translation>Video-PID</translation>
    </message>
    <message>
        <source>Audio PID</source>
        <translation>Audio-PID</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Verschlüsselt</translation>
    </message>
    <message>
        <source>TV/Radio</source>
        <translation>TV/Radio</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Audio Tracks</source>
        <translation>Tonspuren</translation>
    </message>
    <message>
        <source>encrypted</source>
        <translation>verschlüsselt</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Vergleich</translation>
    </message>
</context>
<context>
    <name>CodePageNames</name>
    <message>
        <source>Western European</source>
        <translation>Westeuropäisch</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamesisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Chinesisch (traditionell)</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Unicode UTF-8</source>
        <translation>Unicode UTF-8</translation>
    </message>
    <message>
        <source>ISO 8859-1 Latin 1</source>
        <translation>ISO 8859-1 Latin 1</translation>
    </message>
    <message>
        <source>ISO 8859-2 Central European</source>
        <translation>ISO 8859-2 Mitteleuropäisch</translation>
    </message>
    <message>
        <source>ISO 8859-3 Latin 3</source>
        <translation>ISO 8859-3 Latin 3</translation>
    </message>
    <message>
        <source>ISO 8859-4 Baltic</source>
        <translation>ISO 8859-4 Baltisch</translation>
    </message>
    <message>
        <source>ISO 8859-5 Cyrillic</source>
        <translation>ISO 8859-5 Kyrillisch</translation>
    </message>
    <message>
        <source>ISO 8859-6 Arabic</source>
        <translation>ISO 8859-6 Arabisch</translation>
    </message>
    <message>
        <source>ISO 8859-7 Greek</source>
        <translation>ISO 8859-7 Griechisch</translation>
    </message>
    <message>
        <source>ISO 8859-8 Hebrew</source>
        <translation>ISO 8859-8 Hebräisch</translation>
    </message>
    <message>
        <source>ISO 8859-9 Turkish</source>
        <translation>ISO 8859-9 Türkisch</translation>
    </message>
    <message>
        <source>ISO 8859-13 Estonian</source>
        <translation>ISO 8859-13 Estnisch</translation>
    </message>
    <message>
        <source>ISO 8859-15 Latin 9</source>
        <translation>ISO 8859-15 Latin 9</translation>
    </message>
    <message>
        <source>KOI8-R Russian</source>
        <translation>KOI8-R Russisch</translation>
    </message>
    <message>
        <source>KOI8-U Ukrainian</source>
        <translation>KOI8-U Ukrainisch</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>Über Orvane</translation>
    </message>
    <message>
        <source>Orvane home</source>
        <translation>Orvane-Homepage</translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation>Änderungsprotokoll</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TAtomicFile</name>
    <message>
        <source>Cannot create file %1. %2</source>
        <translation>Die Datei %1 kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>Cannot write file %1. %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden. %2</translation>
    </message>
    <message>
        <source>Access denied.</source>
        <translation>Zugriff verweigert.</translation>
    </message>
    <message>
        <source>The written data could not be read back unchanged.</source>
        <translation>Die geschriebenen Daten ließen sich nicht unverändert zurücklesen.</translation>
    </message>
</context>
<context>
    <name>TAutomationClient</name>
    <message>
        <source>cannot connect to the running DVBViewer (%1).</source>
        <translation>keine Verbindung zum laufenden DVBViewer möglich (%1).</translation>
    </message>
    <message>
        <source>DVBViewer did not reply within %1 seconds.</source>
        <translation>DVBViewer hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>DVBViewer closed the connection without replying.</source>
        <translation>DVBViewer hat die Verbindung ohne Antwort geschlossen.</translation>
    </message>
    <message>
        <source>DVBViewer automation (%1): %2</source>
        <translation>DVBViewer-Fernsteuerung (%1): %2</translation>
    </message>
    <message>
        <source>the request could not be sent (%1).</source>
        <translation>die Anfrage konnte nicht gesendet werden (%1).</translation>
    </message>
    <message>
        <source>no connection within %1 seconds</source>
        <translation>keine Verbindung innerhalb von %1 Sekunden</translation>
    </message>
</context>
<context>
    <name>TChangeSummary</name>
    <message>
        <source>There is no file %1 yet: all %2 channels are new.</source>
        <translation>Die Datei %1 gibt es noch nicht: Alle %2 Sender sind neu.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read, so its changes are unknown:</source>
        <translation>Die Datei %1 kann nicht gelesen werden, daher sind ihre Änderungen unbekannt:</translation>
    </message>
    <message>
        <source>The file %1 has changed since Orvane loaded or saved it: another program has written it.</source>
        <translation>Die Datei %1 wurde geändert, seit Orvane sie geladen oder gespeichert hat: Ein anderes Programm hat sie geschrieben.</translation>
    </message>
    <message>
        <source>No changes compared with %1 (%2 channels).</source>
        <translation>Keine Änderungen gegenüber %1 (%2 Sender).</translation>
    </message>
    <message>
        <source>Changes compared with %1:</source>
        <translation>Änderungen gegenüber %1:</translation>
    </message>
    <message>
        <source>Moved: %1</source>
        <translation>Verschoben: %1</translation>
    </message>
    <message>
        <source>Renamed: %1</source>
        <translation>Umbenannt: %1</translation>
    </message>
    <message>
        <source>Changed in other fields: %1</source>
        <translation>In anderen Feldern geändert: %1</translation>
    </message>
    <message>
        <source>Deleted: %1</source>
        <translation>Gelöscht: %1</translation>
    </message>
    <message>
        <source>Restored: %1</source>
        <translation>Wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Removed for good from the deleted channels: %1</source>
        <translation>Endgültig aus den gelöschten Sendern entfernt: %1</translation>
    </message>
    <message>
        <source>Channels: %1 in the file, %2 in the list.</source>
        <translation>Sender: %1 in der Datei, %2 in der Liste.</translation>
    </message>
</context>
<context>
    <name>TChannel</name>
    <message>
        <source>Stream read error</source>
        <translation>Fehler beim Lesen des Datenstroms</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben des Datenstroms</translation>
    </message>
    <message>
        <source>Root name: %1 is too long</source>
        <translation>Root-Name: %1 ist zu lang</translation>
    </message>
    <message>
        <source>Category name: %1 is too long</source>
        <translation>Kategoriename: %1 ist zu lang</translation>
    </message>
    <message>
        <source>Channel name: %1 is too long for %2</source>
        <translation>Sendername: %1 ist zu lang für %2</translation>
    </message>
    <message>
        <source>Channel name: %1 is too long</source>
        <translation>Sendername: %1 ist zu lang</translation>
    </message>
</context>
<context>
    <name>TChannelDocument</name>
    <message>
        <source>DVBViewer channel list (*.dat)</source>
        <translation>DVBViewer-Kanalliste (*.dat)</translation>
    </message>
    <message>
        <source>%1 deleted channels could be read from it. </source>
        <translation>%1 gelöschte Sender konnten daraus gelesen werden. </translation>
    </message>
    <message>
        <source>Append the list with only the deleted channels that could be read?</source>
        <translation>Die Liste nur mit den gelöschten Sendern anhängen, die gelesen werden konnten?</translation>
    </message>
    <message>
        <source>Open the list with only the deleted channels that could be read? Saving the list later replaces that file.</source>
        <translation>Die Liste nur mit den gelöschten Sendern öffnen, die gelesen werden konnten? Ein späteres Speichern der Liste ersetzt diese Datei.</translation>
    </message>
    <message>
        <source>The deleted channels file %1 cannot be read:<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>Die Datei der gelöschten Sender %1 kann nicht gelesen werden:<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Append as Checked</source>
        <translation>Angehakt anhängen</translation>
    </message>
    <message>
        <source>Append as Unchecked</source>
        <translation>Nicht angehakt anhängen</translation>
    </message>
    <message>
        <source>Cannot save the channel list as &quot;%1&quot;: that name is kept for the deleted channels. Choose another name.</source>
        <translation>Die Kanalliste kann nicht als „%1“ gespeichert werden: Dieser Name ist den gelöschten Sendern vorbehalten. Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Saved.</source>
        <translation><byte value="xd"/>
Gespeichert.</translation>
    </message>
    <message>
        <source>Cannot remove file &quot;%1&quot;, which belongs to the list that &quot;%2&quot; replaced. Remove it, or its deleted channels join that list when it is opened.</source>
        <translation>Die Datei „%1“, die zu der von „%2“ ersetzten Liste gehört, kann nicht entfernt werden. Entfernen Sie sie, sonst kommen ihre gelöschten Sender beim Öffnen zu dieser Liste hinzu.</translation>
    </message>
    <message>
        <source>The deleted channels file %1 of the list it replaced was removed: checked channels are saved without deleted channels.</source>
        <translation>Die Datei der gelöschten Sender %1 der ersetzten Liste wurde entfernt: Angehakte Sender werden ohne gelöschte Sender gespeichert.</translation>
    </message>
    <message>
        <source>Backup Process Failed:<byte value="xd"/>
ClassName: </source>
        <translation>Sicherung fehlgeschlagen:<byte value="xd"/>
ClassName: </translation>
    </message>
    <message>
        <source><byte value="xd"/>
Message: </source>
        <translation><byte value="xd"/>
Message: </translation>
    </message>
    <message>
        <source>Backup of DVBViewer Channel list (channels.dat) failed.<byte value="xd"/>
The Channels are NOT saved.<byte value="xd"/>
Try Save As instead.</source>
        <translation>Die Sicherungskopie der DVBViewer-Kanalliste (channels.dat) ist fehlgeschlagen.<byte value="xd"/>
Die Sender wurden NICHT gespeichert.<byte value="xd"/>
Versuchen Sie stattdessen „Speichern unter“.</translation>
    </message>
    <message>
        <source>Failed to overwrite channels.Odel:<byte value="xd"/>
ClassName: </source>
        <translation>channels.Odel konnte nicht überschrieben werden:<byte value="xd"/>
ClassName: </translation>
    </message>
    <message>
        <source> Message: </source>
        <translation> Message: </translation>
    </message>
    <message>
        <source>channels.dat was saved, but its deleted channels could not be written to channels.Odel.<byte value="xd"/>
The list stays marked as changed: save it again once the cause is removed, or use Save As.</source>
        <translation>channels.dat wurde gespeichert, aber die gelöschten Sender konnten nicht in channels.Odel geschrieben werden.<byte value="xd"/>
Die Liste bleibt als geändert markiert: Speichern Sie sie erneut, sobald die Ursache behoben ist, oder verwenden Sie „Speichern unter“.</translation>
    </message>
    <message>
        <source>Failed to overwrite channels.dat:<byte value="xd"/>
ClassName: </source>
        <translation>channels.dat konnte nicht überschrieben werden:<byte value="xd"/>
ClassName: </translation>
    </message>
    <message>
        <source>channels.dat/channels.Odel might be corrupted.<byte value="xd"/>
---------------<byte value="xd"/>
Proberly OK if &quot;Access denied&quot; error.<byte value="xd"/>
In that case use Save As and Run Orvane as Administrator.<byte value="xd"/>
---------------<byte value="xd"/>
In other cases you have up 3 backups in Orvane Data Folder:<byte value="xd"/>
channels.dat, channels1.dat and channels2.dat.</source>
        <translation>channels.dat/channels.Odel ist möglicherweise beschädigt.<byte value="xd"/>
---------------<byte value="xd"/>
Bei der Meldung „Zugriff verweigert“ ist wahrscheinlich alles in Ordnung.<byte value="xd"/>
Verwenden Sie dann „Speichern unter“ und starten Sie Orvane als Administrator.<byte value="xd"/>
---------------<byte value="xd"/>
In allen anderen Fällen haben Sie bis zu 3 Sicherungskopien im Orvane-Datenordner:<byte value="xd"/>
channels.dat, channels1.dat und channels2.dat.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
The channel list itself was saved.</source>
        <translation><byte value="xd"/>
Die Kanalliste selbst wurde gespeichert.</translation>
    </message>
    <message>
        <source>Changes are not saved!!! Load anyway?</source>
        <translation>Änderungen wurden nicht gespeichert! Trotzdem laden?</translation>
    </message>
    <message>
        <source>Open DVBViewer channel list</source>
        <translation>DVBViewer-Kanalliste öffnen</translation>
    </message>
    <message>
        <source>Save DVBViewer channel list as</source>
        <translation>DVBViewer-Kanalliste speichern unter</translation>
    </message>
    <message>
        <source>Save Checked channels as</source>
        <translation>Angehakte Sender speichern unter</translation>
    </message>
    <message>
        <source>Append DVBViewer channel list as Checked</source>
        <translation>DVBViewer-Kanalliste angehakt anhängen</translation>
    </message>
    <message>
        <source>Append DVBViewer channel list as Unchecked</source>
        <translation>DVBViewer-Kanalliste nicht angehakt anhängen</translation>
    </message>
    <message>
        <source>Overwrite DVBViewer channel list?<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>DVBViewer-Kanalliste überschreiben?<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Export channels as CSV</source>
        <translation>Sender als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>File %1 exists! Overwrite?</source>
        <translation>Die Datei %1 existiert bereits! Überschreiben?</translation>
    </message>
    <message>
        <source>You may not change this file or its folder. Use &quot;Save As...&quot; to save the list elsewhere.</source>
        <translation>Sie dürfen diese Datei oder ihren Ordner nicht ändern. Speichern Sie die Kanalliste mit „Speichern unter...“ an einem anderen Ort.</translation>
    </message>
    <message>
        <source>1 deleted channel could be read from it. </source>
        <translation>1 gelöschter Sender konnte daraus gelesen werden. </translation>
    </message>
    <message>
        <source>Exported: 1 channel.</source>
        <translation>Exportiert: 1 Sender.</translation>
    </message>
    <message>
        <source>Exported: %1 channels.</source>
        <translation>Exportiert: %1 Sender.</translation>
    </message>
    <message>
        <source>Export only the checked channel?</source>
        <translation>Nur den angehakten Sender exportieren?</translation>
    </message>
    <message>
        <source>Export only the %1 checked channels?</source>
        <translation>Nur die %1 angehakten Sender exportieren?</translation>
    </message>
    <message>
        <source>(No exports all %1 channels.)</source>
        <translation>(Nein exportiert alle %1 Sender.)</translation>
    </message>
</context>
<context>
    <name>TChannelProperties</name>
    <message>
        <source>Encrypted</source>
        <translation>Verschlüsselt</translation>
    </message>
    <message>
        <source>FTA</source>
        <translation>Frei empfangbar (FTA)</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>Cable (DVB-C/C2)</source>
        <translation>Kabel (DVB-C/C2)</translation>
    </message>
    <message>
        <source>Satellite (DVB-S/S2)</source>
        <translation>Sat (DVB-S/S2)</translation>
    </message>
    <message>
        <source>Terrestial (DVB-T/T2)</source>
        <translation>Terrestrisch (DVB-T/T2)</translation>
    </message>
    <message>
        <source>Stream (URL, DVBViewer GE)</source>
        <translation>Stream (URL, DVBViewer GE)</translation>
    </message>
    <message>
        <source>DVB EPG is forbidden</source>
        <translation>DVB-EPG ist verboten</translation>
    </message>
    <message>
        <source>MHW(+) EPG is forbidden</source>
        <translation>MHW(+)-EPG ist verboten</translation>
    </message>
    <message>
        <source>External EPG is forbidden</source>
        <translation>Externes EPG ist verboten</translation>
    </message>
    <message>
        <source>Future bit3 EPG is forbidden</source>
        <translation>Zukünftiges Bit-3-EPG ist verboten</translation>
    </message>
    <message>
        <source>Future bit4 EPG is forbidden</source>
        <translation>Zukünftiges Bit-4-EPG ist verboten</translation>
    </message>
    <message>
        <source>Future bit5 EPG is forbidden</source>
        <translation>Zukünftiges Bit-5-EPG ist verboten</translation>
    </message>
    <message>
        <source>Future bit6 EPG is forbidden</source>
        <translation>Zukünftiges Bit-6-EPG ist verboten</translation>
    </message>
    <message>
        <source>Future bit7 EPG is forbidden</source>
        <translation>Zukünftiges Bit-7-EPG ist verboten</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>TV/Radio</source>
        <translation>TV/Radio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Has audio track of type</source>
        <translation>Hat Tonspur vom Typ</translation>
    </message>
    <message>
        <source>Tuner Type</source>
        <translation>Tunertyp</translation>
    </message>
    <message>
        <source>Modulation</source>
        <translation>Modulation</translation>
    </message>
    <message>
        <source>Channel Group</source>
        <translation>Sendergruppe</translation>
    </message>
    <message>
        <source>EPG Reception</source>
        <translation>EPG-Empfang</translation>
    </message>
    <message>
        <source>Auto Update (DVBViewer 5.6.0+)</source>
        <translation>Auto-Update (DVBViewer 5.6.0+)</translation>
    </message>
    <message>
        <source>Speakers (Default audio track)</source>
        <translation>Lautsprecher (Standard-Tonspur)</translation>
    </message>
    <message>
        <source>Has RDS (Radio Data System)</source>
        <translation>Hat RDS (Radio Data System)</translation>
    </message>
    <message>
        <source>Has Language:</source>
        <translation>Hat Sprache:</translation>
    </message>
</context>
<context>
    <name>TChannelTreeModel</name>
    <message>
        <source> (audio track without its channel)</source>
        <translation> (Tonspur ohne ihren Sender)</translation>
    </message>
</context>
<context>
    <name>TChannelUtils</name>
    <message>
        <source>Code page %1 cannot store these characters: %2</source>
        <translation>Die Codepage %1 kann diese Zeichen nicht speichern: %2</translation>
    </message>
</context>
<context>
    <name>TChannels</name>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 ist leer.</translation>
    </message>
    <message>
        <source>%1 is cut short: it ends inside the file header.</source>
        <translation>%1 ist unvollständig: Sie endet im Dateikopf.</translation>
    </message>
    <message>
        <source>%1 is cut short: its last channel record is incomplete.</source>
        <translation>%1 ist unvollständig: Ihr letzter Senderdatensatz ist nicht vollständig.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Stream read error</source>
        <translation><byte value="xd"/>
Fehler beim Lesen des Datenstroms</translation>
    </message>
    <message>
        <source>Wrong File ID: %1, correct is: B2C2</source>
        <translation>Falsche Datei-ID: %1, richtig ist: B2C2</translation>
    </message>
    <message>
        <source>No Channels in file</source>
        <translation>Keine Sender in der Datei</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben des Datenstroms</translation>
    </message>
    <message>
        <source>List range out of bounds (%1, %2 of %3)</source>
        <translation>Listenbereich außerhalb des gültigen Bereichs (%1, %2 von %3)</translation>
    </message>
    <message>
        <source>%1 holds no channels.</source>
        <translation>%1 enthält keine Sender.</translation>
    </message>
    <message>
        <source>%1 is not a DVBViewer channel list.</source>
        <translation>%1 ist keine DVBViewer-Kanalliste.</translation>
    </message>
</context>
<context>
    <name>TCodePageBar</name>
    <message>
        <source>&amp;Keep the current code page</source>
        <translation>Aktuelle Codepage b&amp;ehalten</translation>
    </message>
    <message>
        <source>The channel names look as if they were written in the code page %1. Nothing in the file is changed either way.</source>
        <translation>Die Sendernamen sehen aus, als wären sie in der Codepage %1 geschrieben. An der Datei ändert sich in keinem Fall etwas.</translation>
    </message>
    <message>
        <source>&amp;Use %1</source>
        <translation>%1 ver&amp;wenden</translation>
    </message>
</context>
<context>
    <name>TComparison</name>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Umbenannt</translation>
    </message>
    <message>
        <source>Before the last save</source>
        <translation>Vor dem letzten Speichern</translation>
    </message>
    <message>
        <source>Before the save before</source>
        <translation>Vor dem vorletzten Speichern</translation>
    </message>
    <message>
        <source>Before the first save</source>
        <translation>Vor dem ersten Speichern</translation>
    </message>
</context>
<context>
    <name>TEditCommands</name>
    <message>
        <source>Insert Checked Channels</source>
        <translation>Angehakte Sender einfügen</translation>
    </message>
    <message>
        <source>Move Checked To Top</source>
        <translation>Angehakte an den Anfang verschieben</translation>
    </message>
    <message>
        <source>Move Checked To Bottom</source>
        <translation>Angehakte ans Ende verschieben</translation>
    </message>
    <message>
        <source>Insert Checked Channels Before</source>
        <translation>Angehakte Sender davor einfügen</translation>
    </message>
    <message>
        <source>Insert Checked Channels After</source>
        <translation>Angehakte Sender danach einfügen</translation>
    </message>
    <message>
        <source>Delete checked channels?</source>
        <translation>Angehakte Sender löschen?</translation>
    </message>
    <message>
        <source>Delete Checked</source>
        <translation>Angehakte löschen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Name is too long</source>
        <translation>Der Name ist zu lang</translation>
    </message>
    <message>
        <source>Rename Roots</source>
        <translation>Roots umbenennen</translation>
    </message>
    <message>
        <source>Rename Categories</source>
        <translation>Kategorien umbenennen</translation>
    </message>
    <message>
        <source>Channel name: %1 is too long for %2</source>
        <translation>Sendername: %1 ist zu lang für %2</translation>
    </message>
    <message>
        <source>Edit Channel Name</source>
        <translation>Sendernamen bearbeiten</translation>
    </message>
    <message>
        <source>Set Channel Group</source>
        <translation>Sendergruppe setzen</translation>
    </message>
    <message>
        <source>Set RDS</source>
        <translation>RDS setzen</translation>
    </message>
    <message>
        <source>Set Auto Update</source>
        <translation>Auto-Update setzen</translation>
    </message>
    <message>
        <source>Set Speakers</source>
        <translation>Lautsprecher setzen</translation>
    </message>
    <message>
        <source>Set EPG Flags</source>
        <translation>EPG-Flags setzen</translation>
    </message>
    <message>
        <source>Default Audio Track</source>
        <translation>Standard-Tonspur</translation>
    </message>
    <message>
        <source>Swap Audio Tracks</source>
        <translation>Tonspuren tauschen</translation>
    </message>
    <message>
        <source>Move Channel</source>
        <translation>Sender verschieben</translation>
    </message>
</context>
<context>
    <name>TExchange</name>
    <message>
        <source>a quoted field has no closing quote</source>
        <translation>einem Feld in Anführungszeichen fehlt das schließende Anführungszeichen</translation>
    </message>
    <message>
        <source>the file has no header row</source>
        <translation>die Datei hat keine Kopfzeile</translation>
    </message>
    <message>
        <source>the row has %1 fields, the header names %2</source>
        <translation>die Zeile hat %1 Felder, die Kopfzeile nennt %2</translation>
    </message>
    <message>
        <source>the header names no %1 column</source>
        <translation>die Kopfzeile nennt keine Spalte %1</translation>
    </message>
    <message>
        <source>%1 is not a number from 0 to 65535: %2</source>
        <translation>%1 ist keine Zahl von 0 bis 65535: %2</translation>
    </message>
    <message>
        <source>Apply CSV</source>
        <translation>CSV anwenden</translation>
    </message>
    <message>
        <source>Rows: %1. Channels found: %2.</source>
        <translation>Zeilen: %1. Gefundene Sender: %2.</translation>
    </message>
    <message>
        <source>Rows that match no channel: %1 (lines %2)</source>
        <translation>Zeilen, zu denen kein Sender passt: %1 (Zeilen %2)</translation>
    </message>
    <message>
        <source>Channels the table lacks: %1; they follow the others, ticked.</source>
        <translation>Sender, die in der Tabelle fehlen: %1; sie folgen den anderen, angehakt.</translation>
    </message>
    <message>
        <source>Rows whose names do not fit (the channels keep theirs): %1</source>
        <translation>Zeilen, deren Namen nicht passen (die Sender behalten ihre): %1</translation>
    </message>
    <message>
        <source>The list already follows the table: nothing changed.</source>
        <translation>Die Liste folgt der Tabelle bereits: nichts geändert.</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Die Datei %1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, Zeile %2: %3</translation>
    </message>
    <message>
        <source>Appended: %1 channels, ticked.</source>
        <translation>Angehängt: %1 Sender, angehakt.</translation>
    </message>
    <message>
        <source>Skipped: %1 entries</source>
        <translation>Übersprungen: %1 Einträge</translation>
    </message>
    <message>
        <source>Not kept (the record has no room):</source>
        <translation>Nicht übernommen (im Datensatz ist kein Platz dafür):</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 Sender</translation>
    </message>
    <message>
        <source>the value of %1 has no closing quote</source>
        <translation>dem Wert von %1 fehlt das schließende Anführungszeichen</translation>
    </message>
    <message>
        <source>http(s):// addresses (the viewer&apos;s IPTV channels are udp:// or rtp:// streams)</source>
        <translation>http(s)://-Adressen (die IPTV-Sender von DVBViewer sind udp://- oder rtp://-Streams)</translation>
    </message>
    <message>
        <source>addresses other than udp:// and rtp://</source>
        <translation>andere Adressen als udp:// und rtp://</translation>
    </message>
    <message>
        <source>addresses whose host is not an IPv4 address</source>
        <translation>Adressen, deren Host keine IPv4-Adresse ist</translation>
    </message>
    <message>
        <source>addresses whose port is not a number from 1 to 65535</source>
        <translation>Adressen, deren Port keine Zahl von 1 bis 65535 ist</translation>
    </message>
    <message>
        <source>this is no text file</source>
        <translation>dies ist keine Textdatei</translation>
    </message>
    <message>
        <source>the text is not UTF-8</source>
        <translation>der Text ist kein UTF-8</translation>
    </message>
    <message>
        <source>entries without an address</source>
        <translation>Einträge ohne Adresse</translation>
    </message>
    <message>
        <source>the end of names longer than the record holds</source>
        <translation>das Ende von Namen, die länger sind, als der Datensatz fasst</translation>
    </message>
    <message>
        <source>rtp:// (the record keeps only the address and port)</source>
        <translation>rtp:// (der Datensatz speichert nur Adresse und Port)</translation>
    </message>
    <message>
        <source>channels that are not IPTV, with no SAT&gt;IP server named</source>
        <translation>Sender, die kein IPTV sind, ohne angegebenen SAT&gt;IP-Server</translation>
    </message>
    <message>
        <source>ATSC and stream channels (SAT&gt;IP has no address for them)</source>
        <translation>ATSC- und Stream-Sender (SAT&gt;IP hat keine Adresse für sie)</translation>
    </message>
    <message>
        <source>satellite names (not in satellites.xml: the root is the orbital position)</source>
        <translation>Satellitennamen (nicht in satellites.xml: der Root ist die Orbitalposition)</translation>
    </message>
    <message>
        <source>%1 is not a number: &quot;%2&quot;</source>
        <translation>%1 ist keine Zahl: „%2“</translation>
    </message>
    <message>
        <source>%1 has %2 fields, at least %3 expected</source>
        <translation>%1 hat %2 Felder, mindestens %3 erwartet</translation>
    </message>
    <message>
        <source>A satellite transponder</source>
        <translation>Ein Sat-Transponder</translation>
    </message>
    <message>
        <source>FEC 6/7 and others the record has no code for</source>
        <translation>FEC 6/7 und andere, für die der Datensatz keinen Code hat</translation>
    </message>
    <message>
        <source>A cable transponder</source>
        <translation>Ein Kabel-Transponder</translation>
    </message>
    <message>
        <source>Cable</source>
        <translation>Kabel</translation>
    </message>
    <message>
        <source>A terrestrial transponder</source>
        <translation>Ein terrestrischer Transponder</translation>
    </message>
    <message>
        <source>bandwidths other than 6, 7 and 8 MHz</source>
        <translation>andere Bandbreiten als 6, 7 und 8 MHz</translation>
    </message>
    <message>
        <source>code rates, transmission mode, guard interval and hierarchy of DVB-T</source>
        <translation>Coderaten, Übertragungsmodus, Schutzintervall und Hierarchie von DVB-T</translation>
    </message>
    <message>
        <source>Terrestrial</source>
        <translation>Terrestrisch</translation>
    </message>
    <message>
        <source>a transponder of an unknown kind: &quot;%1&quot;</source>
        <translation>ein Transponder unbekannter Art: „%1“</translation>
    </message>
    <message>
        <source>providers (services without one have no category)</source>
        <translation>Anbieter (Sender ohne Anbieter haben keine Kategorie)</translation>
    </message>
    <message>
        <source>this is no lamedb (it does not start with &quot;eDVB services /&quot;)</source>
        <translation>dies ist keine lamedb (sie beginnt nicht mit „eDVB services /“)</translation>
    </message>
    <message>
        <source>lamedb version %1 is not known; versions 4 and 5 are</source>
        <translation>lamedb-Version %1 ist unbekannt; bekannt sind die Versionen 4 und 5</translation>
    </message>
    <message>
        <source>the service&apos;s transponder %1:%2:%3 is not in the list</source>
        <translation>der Transponder %1:%2:%3 des Senders fehlt in der Liste</translation>
    </message>
    <message>
        <source>A transponder line</source>
        <translation>Eine Transponderzeile</translation>
    </message>
    <message>
        <source>the transponder has no tuning line</source>
        <translation>dem Transponder fehlt die Zeile mit den Empfangsdaten</translation>
    </message>
    <message>
        <source>A service line</source>
        <translation>Eine Servicezeile</translation>
    </message>
    <message>
        <source>the service lacks its name or its provider line</source>
        <translation>dem Sender fehlt die Namens- oder die Anbieterzeile</translation>
    </message>
    <message>
        <source>the transponder has no tuning</source>
        <translation>dem Transponder fehlen die Empfangsdaten</translation>
    </message>
    <message>
        <source>the service has no name in quotes</source>
        <translation>der Sender hat keinen Namen in Anführungszeichen</translation>
    </message>
    <message>
        <source>a line that is neither transponder (t:) nor service (s:)</source>
        <translation>eine Zeile, die weder Transponder (t:) noch Sender (s:) ist</translation>
    </message>
    <message>
        <source>a channel line has %1 fields, 13 expected</source>
        <translation>eine Senderzeile hat %1 Felder, 13 erwartet</translation>
    </message>
    <message>
        <source>the source %1 names no orbital position</source>
        <translation>die Quelle %1 nennt keine Orbitalposition</translation>
    </message>
    <message>
        <source>channels of sources other than satellite, cable and terrestrial</source>
        <translation>Sender anderer Quellen als Sat, Kabel und terrestrisch</translation>
    </message>
    <message>
        <source>subtitle PIDs</source>
        <translation>Untertitel-PIDs</translation>
    </message>
    <message>
        <source>letters the code page cannot hold (stored as &quot;?&quot;)</source>
        <translation>Buchstaben, die die Codepage nicht darstellen kann (als „?“ gespeichert)</translation>
    </message>
    <message>
        <source>Appended: 1 channel, ticked.</source>
        <translation>Angehängt: 1 Sender, angehakt.</translation>
    </message>
    <message>
        <source>Skipped: 1 entry</source>
        <translation>Übersprungen: 1 Eintrag</translation>
    </message>
    <message>
        <source>1 channel</source>
        <translation>1 Sender</translation>
    </message>
</context>
<context>
    <name>TExchangeCommands</name>
    <message>
        <source>&amp;Only the %1 ticked channels</source>
        <translation>&amp;Nur die %1 angehakten Sender</translation>
    </message>
    <message>
        <source>File %1 exists! Overwrite?</source>
        <translation>Die Datei %1 existiert bereits! Überschreiben?</translation>
    </message>
    <message>
        <source>Append M3U Playlist</source>
        <translation>M3U-Wiedergabeliste anhängen</translation>
    </message>
    <message>
        <source>M3U playlist (*.m3u *.m3u8);;All files (*)</source>
        <translation>M3U-Wiedergabeliste (*.m3u *.m3u8);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Root of the new channels:</source>
        <translation>&amp;Root der neuen Sender:</translation>
    </message>
    <message>
        <source>Export M3U</source>
        <translation>M3U exportieren</translation>
    </message>
    <message>
        <source>&amp;SAT&gt;IP server for the other channels:</source>
        <translation>&amp;SAT&gt;IP-Server für die anderen Sender:</translation>
    </message>
    <message>
        <source>M3U playlist (*.m3u)</source>
        <translation>M3U-Wiedergabeliste (*.m3u)</translation>
    </message>
    <message>
        <source>Exported: %1 channels.</source>
        <translation>Exportiert: %1 Sender.</translation>
    </message>
    <message>
        <source>Left out: %1 channels</source>
        <translation>Ausgelassen: %1 Sender</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>PDF exportieren</translation>
    </message>
    <message>
        <source>Channel list</source>
        <translation>Kanalliste</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;Font size (points):</source>
        <translation>&amp;Schriftgröße (Punkt):</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Apply CSV</source>
        <translation>CSV anwenden</translation>
    </message>
    <message>
        <source>CSV file (*.csv *.txt);;All files (*)</source>
        <translation>CSV-Datei (*.csv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Take the table&apos;s channel &amp;names</source>
        <translation>&amp;Sendernamen der Tabelle übernehmen</translation>
    </message>
    <message>
        <source>Take the table&apos;s &amp;categories</source>
        <translation>&amp;Kategorien der Tabelle übernehmen</translation>
    </message>
    <message>
        <source>Take the table&apos;s &amp;roots</source>
        <translation>&amp;Roots der Tabelle übernehmen</translation>
    </message>
    <message>
        <source>Append Receiver List</source>
        <translation>Receiver-Liste anhängen</translation>
    </message>
    <message>
        <source>Receiver lists (lamedb channels.conf *.conf);;All files (*)</source>
        <translation>Receiver-Listen (lamedb channels.conf *.conf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>Seiten: %1</translation>
    </message>
    <message>
        <source>&amp;Only the ticked channel</source>
        <translation>&amp;Nur den angehakten Sender</translation>
    </message>
    <message>
        <source>Exported: 1 channel.</source>
        <translation>Exportiert: 1 Sender.</translation>
    </message>
    <message>
        <source>Left out: 1 channel</source>
        <translation>Ausgelassen: 1 Sender</translation>
    </message>
</context>
<context>
    <name>TFileOps</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
</context>
<context>
    <name>THappyManView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
</context>
<context>
    <name>TInformation</name>
    <message>
        <source>File: &lt;no channels&gt;</source>
        <translation>Datei: &lt;keine Sender&gt;</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Datei: </translation>
    </message>
    <message>
        <source>File ID: </source>
        <translation>Datei-ID: </translation>
    </message>
    <message>
        <source>File Version: </source>
        <translation>Dateiversion: </translation>
    </message>
    <message>
        <source>Main channels = </source>
        <translation>Hauptsender = </translation>
    </message>
    <message>
        <source>Encrypted Main channels = </source>
        <translation>Verschlüsselte Hauptsender = </translation>
    </message>
    <message>
        <source>Sub channels = </source>
        <translation>Tonspuren = </translation>
    </message>
    <message>
        <source>TV channels = </source>
        <translation>TV-Sender = </translation>
    </message>
    <message>
        <source>Radio channels = </source>
        <translation>Radiosender = </translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
</context>
<context>
    <name>TListFiles</name>
    <message>
        <source>Cannot remove file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht entfernt werden. %2</translation>
    </message>
</context>
<context>
    <name>TListStep</name>
    <message>
        <source>The step to undo or redo does not fit the channel list.</source>
        <translation>Der Schritt zum Rückgängigmachen oder Wiederholen passt nicht zur Kanalliste.</translation>
    </message>
</context>
<context>
    <name>TMainCommands</name>
    <message>
        <source>Open DVBViewer</source>
        <translation>DVBViewer-Liste öffnen</translation>
    </message>
    <message>
        <source>Opens DVBViewer channel list</source>
        <translation>Öffnet die Kanalliste von DVBViewer</translation>
    </message>
    <message>
        <source>Save DVBViewer</source>
        <translation>In DVBViewer speichern</translation>
    </message>
    <message>
        <source>Close DVBViewer (and stop RS) to enable</source>
        <translation>Zum Aktivieren DVBViewer schließen (und den Aufnahmedienst beenden)</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Opens an existing file in work folder</source>
        <translation>Öffnet eine vorhandene Datei im Arbeitsordner</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Saves the file in work folder with a new name</source>
        <translation>Speichert die Datei unter einem neuen Namen im Arbeitsordner</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saves the file in work folder with current name</source>
        <translation>Speichert die Datei unter ihrem Namen im Arbeitsordner</translation>
    </message>
    <message>
        <source>Append as Checked...</source>
        <translation>Angehakt anhängen...</translation>
    </message>
    <message>
        <source>Append as Unchecked...</source>
        <translation>Nicht angehakt anhängen...</translation>
    </message>
    <message>
        <source>Apply Order From...</source>
        <translation>Reihenfolge übernehmen von...</translation>
    </message>
    <message>
        <source>Sorts the list like another channel list|Sorts the list like another channel list, for example the backup from before a new channel scan</source>
        <translation>Sortiert die Liste wie eine andere Kanalliste|Sortiert die Liste wie eine andere Kanalliste, zum Beispiel wie die Sicherungskopie von vor einem neuen Sendersuchlauf</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Exports the channels as a table (CSV) for spreadsheet programs</source>
        <translation>Exportiert die Sender als Tabelle (CSV) für Tabellenkalkulationen</translation>
    </message>
    <message>
        <source>Changes...</source>
        <translation>Änderungen...</translation>
    </message>
    <message>
        <source>Shows what saving would change in the list file</source>
        <translation>Zeigt, was das Speichern in der Listendatei ändern würde</translation>
    </message>
    <message>
        <source>Information...</source>
        <translation>Informationen...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit|Quits the application</source>
        <translation>Beenden|Beendet das Programm</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undoes the last change of the list</source>
        <translation>Macht die letzte Änderung der Liste rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Makes the change undone last again</source>
        <translation>Stellt die zuletzt rückgängig gemachte Änderung wieder her</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Search by Root/Category/channel name</source>
        <translation>Suchen nach Root/Kategorie/Sendername</translation>
    </message>
    <message>
        <source>GoTo...</source>
        <translation>Gehe zu...</translation>
    </message>
    <message>
        <source>Goto channel by property</source>
        <translation>Zu einem Sender nach Eigenschaft springen</translation>
    </message>
    <message>
        <source>Toggle Bookmark</source>
        <translation>Lesezeichen setzen/entfernen</translation>
    </message>
    <message>
        <source>Delete All Bookmarks</source>
        <translation>Alle Lesezeichen löschen</translation>
    </message>
    <message>
        <source>Restore Deleted...</source>
        <translation>Gelöschte wiederherstellen...</translation>
    </message>
    <message>
        <source>Make the Man Happy (Preview)...</source>
        <translation>Den Mann glücklich machen (Vorschau)...</translation>
    </message>
    <message>
        <source>Make IPTV External EPG Ready...</source>
        <translation>IPTV für externes EPG vorbereiten...</translation>
    </message>
    <message>
        <source>No Path</source>
        <translation>Ohne Pfad</translation>
    </message>
    <message>
        <source>Small Path</source>
        <translation>Kurzer Pfad</translation>
    </message>
    <message>
        <source>Full Path</source>
        <translation>Voller Pfad</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Struktur</translation>
    </message>
    <message>
        <source>View Channel list as Treeview</source>
        <translation>Kanalliste als Baum anzeigen</translation>
    </message>
    <message>
        <source>Channel Info</source>
        <translation>Senderinfo</translation>
    </message>
    <message>
        <source>View detailed channel information</source>
        <translation>Ausführliche Senderinformationen anzeigen</translation>
    </message>
    <message>
        <source>Channel Numbers</source>
        <translation>Sendernummern</translation>
    </message>
    <message>
        <source>Check/Uncheck by channel properties</source>
        <translation>Anhaken nach Sendereigenschaften</translation>
    </message>
    <message>
        <source>GoTo</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <source>By channel properties...</source>
        <translation>Nach Sendereigenschaften...</translation>
    </message>
    <message>
        <source>By Root and Category...	Ctrl+R</source>
        <translation>Nach Root und Kategorie...	Strg+R</translation>
    </message>
    <message>
        <source>By Root and Category</source>
        <translation>Nach Root und Kategorie</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle Haken entfernen</translation>
    </message>
    <message>
        <source>Unchecks all channels</source>
        <translation>Entfernt die Haken aller Sender</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle anhaken</translation>
    </message>
    <message>
        <source>Invert Checking</source>
        <translation>Haken umkehren</translation>
    </message>
    <message>
        <source>Keep Moved Channels Checked</source>
        <translation>Verschobene Sender angehakt lassen</translation>
    </message>
    <message>
        <source>Rename Categories...</source>
        <translation>Kategorien umbenennen...</translation>
    </message>
    <message>
        <source>Rename Roots...</source>
        <translation>Roots umbenennen...</translation>
    </message>
    <message>
        <source>Move Checked To Top</source>
        <translation>Angehakte an den Anfang verschieben</translation>
    </message>
    <message>
        <source>Move Checked To Bottom</source>
        <translation>Angehakte ans Ende verschieben</translation>
    </message>
    <message>
        <source>Delete Checked</source>
        <translation>Angehakte löschen</translation>
    </message>
    <message>
        <source>Deletes checked channels</source>
        <translation>Löscht die angehakten Sender</translation>
    </message>
    <message>
        <source>Save Checked As...</source>
        <translation>Angehakte speichern unter...</translation>
    </message>
    <message>
        <source>Set Channel Group (ABCDEFGH)...</source>
        <translation>Sendergruppe setzen (ABCDEFGH)...</translation>
    </message>
    <message>
        <source>Set Auto Update (DVBViewer 5.6.0+)...</source>
        <translation>Auto-Update setzen (DVBViewer 5.6.0+)...</translation>
    </message>
    <message>
        <source>Set EPG Flags...</source>
        <translation>EPG-Flags setzen...</translation>
    </message>
    <message>
        <source>Set Speakers (Default audio track)...</source>
        <translation>Lautsprecher setzen (Standard-Tonspur)...</translation>
    </message>
    <message>
        <source>Set RDS (Radio Data System)...</source>
        <translation>RDS setzen (Radio Data System)...</translation>
    </message>
    <message>
        <source>Folders...</source>
        <translation>Ordner...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Codepage (Advanced)...</source>
        <translation>Codepage (für Fortgeschrittene)...</translation>
    </message>
    <message>
        <source>Help...</source>
        <translation>Hilfe...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über Orvane...</translation>
    </message>
    <message>
        <source>Insert Checked channels before:</source>
        <translation>Angehakte Sender einfügen vor:</translation>
    </message>
    <message>
        <source>Insert Checked channels after:</source>
        <translation>Angehakte Sender einfügen nach:</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Edit Channel Name...</source>
        <translation>Sendernamen bearbeiten...</translation>
    </message>
    <message>
        <source>Default Audio Track</source>
        <translation>Standard-Tonspur</translation>
    </message>
    <message>
        <source>Expand TreeView</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <source>Collapse TreeView</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Check/Uncheck</source>
        <translation>A&amp;nhaken</translation>
    </message>
    <message>
        <source>&amp;With Checked do</source>
        <translation>&amp;Mit Angehakten</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Columns...</source>
        <translation>Spalten...</translation>
    </message>
    <message>
        <source>Chooses the values shown in columns beside each channel</source>
        <translation>Wählt die Werte, die in Spalten neben jedem Sender stehen</translation>
    </message>
    <message>
        <source>Compare With...</source>
        <translation>Vergleichen mit...</translation>
    </message>
    <message>
        <source>Marks what is new, changed or renamed since another list|Marks the channels that are new, retuned or renamed since another list, for example the backup from before a new channel scan</source>
        <translation>Markiert, was seit einer anderen Liste neu, geändert oder umbenannt ist|Markiert die Sender, die seit einer anderen Liste neu, anders eingestellt oder umbenannt sind, zum Beispiel seit der Sicherungskopie von vor einem neuen Sendersuchlauf</translation>
    </message>
    <message>
        <source>Clear Comparison</source>
        <translation>Vergleich aufheben</translation>
    </message>
    <message>
        <source>Removes the marks of the comparison</source>
        <translation>Entfernt die Markierungen des Vergleichs</translation>
    </message>
    <message>
        <source>Add Missing Channels...</source>
        <translation>Fehlende Sender hinzufügen...</translation>
    </message>
    <message>
        <source>Adds channels of the compared list that this list lacks</source>
        <translation>Fügt Sender der verglichenen Liste hinzu, die dieser Liste fehlen</translation>
    </message>
    <message>
        <source>By Duplicates...</source>
        <translation>Duplikate...</translation>
    </message>
    <message>
        <source>Checks the repeats of channels, keeping one of each|Checks every channel with the same IDs (IPTV: address and port) as another, keeping the first, the HD, the free-to-air one or the one with more audio tracks of each set, and unchecks the rest</source>
        <translation>Hakt die Wiederholungen von Sendern an und lässt je einen ohne Haken|Hakt jeden Sender mit denselben IDs (IPTV: Adresse und Port) wie ein anderer an, lässt von jeder Gruppe den ersten, den HD-Sender, den frei empfangbaren oder den mit mehr Tonspuren ohne Haken und entfernt bei den übrigen den Haken</translation>
    </message>
    <message>
        <source>Replace in Names...</source>
        <translation>In Namen ersetzen...</translation>
    </message>
    <message>
        <source>Replaces text in the names, categories or roots of channels</source>
        <translation>Ersetzt Text in den Namen, Kategorien oder Roots von Sendern</translation>
    </message>
    <message>
        <source>By Comparison...</source>
        <translation>Nach Vergleich...</translation>
    </message>
    <message>
        <source>Checks the channels the comparison found new, changed or renamed</source>
        <translation>Hakt die Sender an, die der Vergleich als neu, geändert oder umbenannt erkannt hat</translation>
    </message>
    <message>
        <source>Sort Checked By...</source>
        <translation>Angehakte sortieren nach...</translation>
    </message>
    <message>
        <source>Sorts the checked channels among the places they hold</source>
        <translation>Sortiert die angehakten Sender innerhalb der Plätze, die sie einnehmen</translation>
    </message>
    <message>
        <source>Append M3U Playlist...</source>
        <translation>M3U-Wiedergabeliste anhängen...</translation>
    </message>
    <message>
        <source>Appends the udp:// and rtp:// channels of an M3U playlist, ticked</source>
        <translation>Hängt die udp://- und rtp://-Sender einer M3U-Wiedergabeliste angehakt an</translation>
    </message>
    <message>
        <source>Append Receiver List...</source>
        <translation>Receiver-Liste anhängen...</translation>
    </message>
    <message>
        <source>Appends the channels of a satellite receiver&apos;s list (Enigma2 lamedb or VDR channels.conf), ticked</source>
        <translation>Hängt die Sender der Liste eines Sat-Receivers (Enigma2-lamedb oder VDR-channels.conf) angehakt an</translation>
    </message>
    <message>
        <source>Export M3U...</source>
        <translation>M3U exportieren...</translation>
    </message>
    <message>
        <source>Writes the channels as an M3U playlist for IPTV and SAT&gt;IP players</source>
        <translation>Schreibt die Sender als M3U-Wiedergabeliste für IPTV- und SAT&gt;IP-Player</translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation>PDF exportieren...</translation>
    </message>
    <message>
        <source>Writes the channels as a printable PDF table</source>
        <translation>Schreibt die Sender als druckbare PDF-Tabelle</translation>
    </message>
    <message>
        <source>Apply CSV...</source>
        <translation>CSV anwenden...</translation>
    </message>
    <message>
        <source>Sorts the list like a table written by Export... and edited in a spreadsheet, and takes its names where you choose</source>
        <translation>Sortiert die Liste wie eine mit „Exportieren...“ geschriebene und in einer Tabellenkalkulation bearbeitete Tabelle und übernimmt auf Wunsch deren Namen</translation>
    </message>
    <message>
        <source>Copy Line</source>
        <translation>Zeile kopieren</translation>
    </message>
    <message>
        <source>Copies the selected channel&apos;s line as shown, its columns separated by tabs</source>
        <translation>Kopiert die Zeile des ausgewählten Senders, wie sie angezeigt wird, mit Tabulatoren zwischen den Spalten</translation>
    </message>
</context>
<context>
    <name>TMessages</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>TMyHelp</name>
    <message>
        <source>Could not create/show help window</source>
        <translation>Hilfefenster konnte nicht erstellt oder angezeigt werden</translation>
    </message>
</context>
<context>
    <name>TNameReplace</name>
    <message>
        <source>Too long</source>
        <translation>Zu lang</translation>
    </message>
    <message>
        <source>Not in the code page</source>
        <translation>Nicht in der Codepage</translation>
    </message>
    <message>
        <source>Empty name</source>
        <translation>Leerer Name</translation>
    </message>
    <message>
        <source>An audio track&apos;s name does not fit</source>
        <translation>Der Name einer Tonspur passt nicht</translation>
    </message>
</context>
<context>
    <name>TPdfExport</name>
    <message>
        <source>No</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>TRescanCommands</name>
    <message>
        <source>Compare with channel list</source>
        <translation>Mit Kanalliste vergleichen</translation>
    </message>
    <message>
        <source>DVBViewer channel list (*.dat)</source>
        <translation>DVBViewer-Kanalliste (*.dat)</translation>
    </message>
    <message>
        <source>Compared with %1</source>
        <translation>Verglichen mit %1</translation>
    </message>
    <message>
        <source>New %1, changed %2, renamed %3, unchanged %4, missing %5</source>
        <translation>Neu %1, geändert %2, umbenannt %3, unverändert %4, fehlend %5</translation>
    </message>
    <message>
        <source>No channel of %1 is missing in the list.</source>
        <translation>Kein Sender aus %1 fehlt in der Liste.</translation>
    </message>
    <message>
        <source>Add Missing Channels</source>
        <translation>Fehlende Sender hinzufügen</translation>
    </message>
    <message>
        <source>Sort Checked By</source>
        <translation>Angehakte sortieren nach</translation>
    </message>
    <message>
        <source>Replace in Names</source>
        <translation>In Namen ersetzen</translation>
    </message>
    <message>
        <source>Sort Checked by %1, Descending</source>
        <translation>Angehakte nach %1 sortieren, absteigend</translation>
    </message>
    <message>
        <source>Sort Checked by %1, Ascending</source>
        <translation>Angehakte nach %1 sortieren, aufsteigend</translation>
    </message>
</context>
<context>
    <name>TRtfDocument</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
</context>
<context>
    <name>TRuntimeFolder</name>
    <message>
        <source>Cannot create the entry &quot;%1&quot; in %2: the name is not a plain file name.</source>
        <translation>Der Eintrag „%1“ kann in %2 nicht erstellt werden: Der Name ist kein einfacher Dateiname.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation>Der Ordner %1 kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>TSettings</name>
    <message>
        <source><byte value="xd"/>
Orvane goes on with its default settings and leaves that file as it is: changed settings are not saved in this run.</source>
        <translation><byte value="xd"/>
Orvane arbeitet mit seinen Standardeinstellungen weiter und lässt diese Datei unverändert: Geänderte Einstellungen werden in dieser Sitzung nicht gespeichert.</translation>
    </message>
    <message>
        <source>Cannot create file &quot;Orvane.Ini&quot;. The system names no application data folder.</source>
        <translation>Die Datei „Orvane.Ini“ kann nicht erstellt werden. Das System nennt keinen Anwendungsdatenordner.</translation>
    </message>
</context>
<context>
    <name>TSortChecked</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>Tuner type</source>
        <translation>Tunertyp</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Service ID</source>
        <translation>Service-ID</translation>
    </message>
    <message>
        <source>Encryption (free-to-air first)</source>
        <translation>Verschlüsselung (frei empfangbare zuerst)</translation>
    </message>
    <message>
        <source>TV before radio</source>
        <translation>TV vor Radio</translation>
    </message>
</context>
<context>
    <name>TUndoHistory</name>
    <message>
        <source>Undo </source>
        <translation>Rückgängig: </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo </source>
        <translation>Wiederholen: </translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>TViewerAutomation</name>
    <message>
        <source>DVBViewer is not running.</source>
        <translation>DVBViewer läuft nicht.</translation>
    </message>
    <message>
        <source>DVBViewer did not reply within %1 seconds.</source>
        <translation>DVBViewer hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>DVBViewer has not finished earlier calls that it did not answer in time.</source>
        <translation>DVBViewer hat frühere Aufrufe, die es nicht rechtzeitig beantwortet hat, noch nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>DVBViewer automation: no running object is registered as !%1.</source>
        <translation>DVBViewer-Fernsteuerung: Kein laufendes Objekt ist als !%1 angemeldet.</translation>
    </message>
</context>
<context>
    <name>TViewerBackups</name>
    <message>
        <source>Failed to delete: </source>
        <translation>Löschen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Failed to create the folder: </source>
        <translation>Der Ordner konnte nicht erstellt werden: </translation>
    </message>
</context>
<context>
    <name>TViewerCom</name>
    <message>
        <source>DVBViewer is not running (%1)</source>
        <translation>DVBViewer läuft nicht (%1)</translation>
    </message>
    <message>
        <source>DVBViewer does not offer its automation interface (%1)</source>
        <translation>DVBViewer bietet seine Fernsteuerungsschnittstelle nicht an (%1)</translation>
    </message>
</context>
<context>
    <name>TViewerEnvironment</name>
    <message>
        <source>DVBViewer is not running.</source>
        <translation>DVBViewer läuft nicht.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
</context>
<context>
    <name>TViewerLink</name>
    <message>
        <source>DVBViewer is not running.</source>
        <translation>DVBViewer läuft nicht.</translation>
    </message>
</context>
<context>
    <name>TViewerStartup</name>
    <message>
        <source>Orvane needs to know the DVBViewer data folder.<byte value="xd"/>
Please launch DVBViewer, then click OK.</source>
        <translation>Orvane muss den Datenordner von DVBViewer kennen.<byte value="xd"/>
Bitte starten Sie DVBViewer und klicken Sie dann auf OK.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
It will be stored for your next visit.<byte value="xd"/>
Just click &quot;Open DVBViewer&quot; to load the channel list.<byte value="xd"/>
You can tune channels (F9) if DVBViewer is running.</source>
        <translation><byte value="xd"/>
Er wird für den nächsten Start gespeichert.<byte value="xd"/>
Klicken Sie einfach auf „DVBViewer-Liste öffnen“, um die Kanalliste zu laden.<byte value="xd"/>
Wenn DVBViewer läuft, können Sie Sender einschalten (F9).</translation>
    </message>
    <message>
        <source>Detected: </source>
        <translation>Erkannt: </translation>
    </message>
    <message>
        <source>Chosen: </source>
        <translation>Gewählt: </translation>
    </message>
    <message>
        <source>There is no channels.dat in %1.<byte value="xd"/>
Please choose the DVBViewer data folder: the folder in which DVBViewer keeps its channel list, channels.dat.</source>
        <translation>In %1 gibt es keine channels.dat.<byte value="xd"/>
Bitte wählen Sie den DVBViewer-Datenordner: den Ordner, in dem DVBViewer seine Kanalliste channels.dat ablegt.</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>Ordner wählen...</translation>
    </message>
    <message>
        <source>Select DVBViewer Data Folder</source>
        <translation>DVBViewer-Datenordner wählen</translation>
    </message>
</context>
<context>
    <name>TfrmAddMissing</name>
    <message>
        <source>Add Missing Channels</source>
        <translation>Fehlende Sender hinzufügen</translation>
    </message>
    <message>
        <source>Channels of %1 that the list lacks. The checked ones are added, checked, after the channel they followed there:</source>
        <translation>Sender aus %1, die der Liste fehlen. Die angehakten werden angehakt hinzugefügt, hinter dem Sender, dem sie dort folgten:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Empfangsdaten</translation>
    </message>
    <message>
        <source>Audio tracks</source>
        <translation>Tonspuren</translation>
    </message>
    <message>
        <source>Check &amp;All</source>
        <translation>Alle an&amp;haken</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>Alle Haken &amp;entfernen</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmApplyOrder</name>
    <message>
        <source>Apply Order From</source>
        <translation>Reihenfolge übernehmen von</translation>
    </message>
    <message>
        <source>The channels take the order of the chosen list; channels it lacks follow them, checked.
Also take from that list:</source>
        <translation>Die Sender übernehmen die Reihenfolge der gewählten Liste; Sender, die ihr fehlen, folgen angehakt danach.
Außerdem aus dieser Liste übernehmen:</translation>
    </message>
    <message>
        <source>&amp;Names (channel name, category and root)</source>
        <translation>&amp;Namen (Sendername, Kategorie und Root)</translation>
    </message>
    <message>
        <source>Channel &amp;group</source>
        <translation>Sender&amp;gruppe</translation>
    </message>
    <message>
        <source>&amp;EPG flags</source>
        <translation>&amp;EPG-Flags</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Apply order from channel list</source>
        <translation>Reihenfolge aus Kanalliste übernehmen</translation>
    </message>
    <message>
        <source>DVBViewer channel list (*.dat)</source>
        <translation>DVBViewer-Kanalliste (*.dat)</translation>
    </message>
    <message>
        <source>Order applied from %1:<byte value="xd"/>
Matched: %2<byte value="xd"/>
New (checked, at the end): %3<byte value="xd"/>
In that list but missing here: %4</source>
        <translation>Reihenfolge übernommen aus %1:<byte value="xd"/>
Zugeordnet: %2<byte value="xd"/>
Neu (angehakt, am Ende): %3<byte value="xd"/>
In jener Liste, aber hier nicht vorhanden: %4</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Audio tracks that keep their root and category (their names would not fit beside the new ones): %1</source>
        <translation><byte value="xd"/>
Tonspuren, die ihren Root und ihre Kategorie behalten (ihre Namen hätten neben den neuen keinen Platz): %1</translation>
    </message>
</context>
<context>
    <name>TfrmCheckByComparison</name>
    <message>
        <source>Check by Comparison</source>
        <translation>Nach Vergleich anhaken</translation>
    </message>
    <message>
        <source>Check the channels that are:</source>
        <translation>Diese Sender anhaken:</translation>
    </message>
    <message>
        <source>&amp;New (%1)</source>
        <translation>&amp;Neu (%1)</translation>
    </message>
    <message>
        <source>C&amp;hanged: other tuning (%1)</source>
        <translation>&amp;Geändert: andere Empfangsdaten (%1)</translation>
    </message>
    <message>
        <source>&amp;Renamed (%1)</source>
        <translation>&amp;Umbenannt (%1)</translation>
    </message>
    <message>
        <source>Every other channel is unchecked.</source>
        <translation>Bei allen anderen Sendern wird der Haken entfernt.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmCheckCategories</name>
    <message>
        <source>Tick Categories to Check or Uncheck</source>
        <translation>Sender nach Root und Kategorie anhaken</translation>
    </message>
    <message>
        <source>Select &amp;Root:</source>
        <translation>&amp;Root wählen:</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Anhaken</translation>
    </message>
    <message>
        <source>Check channels in ticked category/categories</source>
        <translation>Sender der angehakten Kategorien anhaken</translation>
    </message>
    <message>
        <source>&amp;Uncheck</source>
        <translation>Haken &amp;entfernen</translation>
    </message>
    <message>
        <source>Uncheck channels in ticked category/categories</source>
        <translation>Haken bei den Sendern der angehakten Kategorien entfernen</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>TfrmCheckDuplicates</name>
    <message>
        <source>Check Duplicates</source>
        <translation>Duplikate anhaken</translation>
    </message>
    <message>
        <source>Sets of duplicates: %1
Channels to check: %2</source>
        <translation>Gruppen von Duplikaten: %1
Anzuhakende Sender: %2</translation>
    </message>
    <message>
        <source>Of each set keep unchecked:</source>
        <translation>Von jeder Gruppe ohne Haken lassen:</translation>
    </message>
    <message>
        <source>The &amp;first in the list</source>
        <translation>Den &amp;ersten in der Liste</translation>
    </message>
    <message>
        <source>The &amp;HD one (HD in the name, or H.264/H.265 video)</source>
        <translation>Den &amp;HD-Sender (HD im Namen oder H.264/H.265-Video)</translation>
    </message>
    <message>
        <source>The f&amp;ree-to-air one</source>
        <translation>Den &amp;frei empfangbaren</translation>
    </message>
    <message>
        <source>The one with &amp;more audio tracks</source>
        <translation>Den mit &amp;mehr Tonspuren</translation>
    </message>
    <message>
        <source>Where no channel of a set is such a one, the first is kept. Every other channel is unchecked.</source>
        <translation>Hat kein Sender einer Gruppe diese Eigenschaft, bleibt der erste. Bei allen anderen Sendern wird der Haken entfernt.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmChecking</name>
    <message>
        <source>Tick to Check/Uncheck  (Ctrl+P)</source>
        <translation>Anhaken nach Sendereigenschaften  (Strg+P)</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Expand TreeView</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <source>Collapse TreeView</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <source>Language code</source>
        <translation>Sprachcode</translation>
    </message>
    <message>
        <source>&lt;-- ISO 639</source>
        <translation>&lt;-- ISO 639</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Anhaken</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>Haken entfernen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TfrmCodePage</name>
    <message>
        <source>Force CodePage</source>
        <translation>Codepage erzwingen</translation>
    </message>
    <message>
        <source>&amp;Select Codepage</source>
        <translation>Codepage &amp;wählen</translation>
    </message>
    <message>
        <source>Default system CodePage:</source>
        <translation>Standard-Codepage des Systems:</translation>
    </message>
    <message>
        <source>Force another Codepage:</source>
        <translation>Andere Codepage erzwingen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Default system CodePage: </source>
        <translation>Standard-Codepage des Systems: </translation>
    </message>
    <message>
        <source>%1 is not a valid code page number: it is too large.</source>
        <translation>%1 ist keine gültige Codepage-Nummer: Sie ist zu groß.</translation>
    </message>
    <message>
        <source>Code page %1 is not known on this system.</source>
        <translation>Die Codepage %1 ist auf diesem System nicht bekannt.</translation>
    </message>
    <message>
        <source>Code page by name</source>
        <translation>Codepage nach Namen</translation>
    </message>
    <message>
        <source>Names in this code page: (no code page chosen)</source>
        <translation>Namen in dieser Codepage: (keine Codepage gewählt)</translation>
    </message>
    <message>
        <source>Names in %1:</source>
        <translation>Namen in %1:</translation>
    </message>
</context>
<context>
    <name>TfrmColumns</name>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>&amp;Columns shown beside each channel, in this order:</source>
        <translation>&amp;Spalten neben jedem Sender, in dieser Reihenfolge:</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach o&amp;ben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach u&amp;nten</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Keine</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmCompareWith</name>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Compare the list with its backup from:</source>
        <translation>Die Liste mit ihrer Sicherungskopie vergleichen von:</translation>
    </message>
    <message>
        <source>C&amp;ompare</source>
        <translation>&amp;Vergleichen</translation>
    </message>
    <message>
        <source>Other &amp;File...</source>
        <translation>Andere &amp;Datei...</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmEditName</name>
    <message>
        <source>Free: -999 bytes</source>
        <translation>Frei: -999 Bytes</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Too long Names:</source>
        <translation>Zu lange Namen:</translation>
    </message>
    <message>
        <source>Edit Root</source>
        <translation>Root bearbeiten</translation>
    </message>
    <message>
        <source>&amp;New Root name for checked channels:</source>
        <translation>&amp;Neuer Root-Name für die angehakten Sender:</translation>
    </message>
    <message>
        <source>Edit Category</source>
        <translation>Kategorie bearbeiten</translation>
    </message>
    <message>
        <source>&amp;New Category name for checked channels:</source>
        <translation>&amp;Neuer Kategoriename für die angehakten Sender:</translation>
    </message>
    <message>
        <source>Edit Channel Name</source>
        <translation>Sendernamen bearbeiten</translation>
    </message>
    <message>
        <source>&amp;New Channel Name:</source>
        <translation>&amp;Neuer Sendername:</translation>
    </message>
    <message>
        <source>Editing:</source>
        <translation>Bearbeitet wird:</translation>
    </message>
    <message>
        <source>Free: %1 bytes</source>
        <translation>Frei: %1 Bytes</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Change the name, or choose the code page of your names under Options, Codepage (Advanced)...</source>
        <translation><byte value="xd"/>
Ändern Sie den Namen, oder wählen Sie die Codepage Ihrer Namen unter Extras, Codepage (für Fortgeschrittene)...</translation>
    </message>
    <message>
        <source>Name is too long</source>
        <translation>Der Name ist zu lang</translation>
    </message>
</context>
<context>
    <name>TfrmExchangeOptions</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmFolders</name>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>DVBViewer Data Folder:</source>
        <translation>DVBViewer-Datenordner:</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Erkennen</translation>
    </message>
    <message>
        <source>Default &amp;work folder</source>
        <translation>Standard-A&amp;rbeitsordner</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>Orvane Data Folder</source>
        <translation>Orvane-Datenordner</translation>
    </message>
    <message>
        <source>DVBVBiewer  Data Folder</source>
        <translation>DVBViewer-Datenordner</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>DVBViewer is not running.</source>
        <translation>DVBViewer läuft nicht.</translation>
    </message>
    <message>
        <source>Select Default Work Folder</source>
        <translation>Standard-Arbeitsordner wählen</translation>
    </message>
</context>
<context>
    <name>TfrmGoTo</name>
    <message>
        <source>GoTo (Ctrl+G)</source>
        <translation>Gehe zu (Strg+G)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source> previous</source>
        <translation> vorheriger</translation>
    </message>
    <message>
        <source> next</source>
        <translation> nächster</translation>
    </message>
    <message>
        <source>Make selected channel visible</source>
        <translation>Ausgewählten Sender sichtbar machen</translation>
    </message>
    <message>
        <source>Checked (F12)</source>
        <translation>Angehakt (F12)</translation>
    </message>
    <message>
        <source>Use to check/uncheck selected channel</source>
        <translation>Setzt oder entfernt den Haken des ausgewählten Senders</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>BookMark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Angehakt</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Verschlüsselt</translation>
    </message>
    <message>
        <source>FTA</source>
        <translation>FTA</translation>
    </message>
    <message>
        <source>Radio</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
</context>
<context>
    <name>TfrmHelp</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
</context>
<context>
    <name>TfrmInfo</name>
    <message>
        <source>Channel Info</source>
        <translation>Senderinfo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source> (Ctrl+F12)</source>
        <translation> (Strg+F12)</translation>
    </message>
    <message>
        <source>Checked: </source>
        <translation>Angehakt: </translation>
    </message>
    <message>
        <source>Insert checked channels before: </source>
        <translation>Angehakte Sender einfügen vor: </translation>
    </message>
    <message>
        <source>Insert checked channels after: </source>
        <translation>Angehakte Sender einfügen nach: </translation>
    </message>
    <message>
        <source>No IPTV channels found.</source>
        <translation>Keine IPTV-Sender gefunden.</translation>
    </message>
    <message>
        <source>No duplicates found.</source>
        <translation>Keine Duplikate gefunden.</translation>
    </message>
    <message>
        <source>Duplicates checked: %1</source>
        <translation>Duplikate angehakt: %1</translation>
    </message>
    <message>
        <source>Changes are not saved!!! Exit anyway?</source>
        <translation>Änderungen wurden nicht gespeichert! Trotzdem beenden?</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Checked: 0</source>
        <translation>Angehakt: 0</translation>
    </message>
    <message>
        <source>Shift+Up/Down: Toggle checkboxes</source>
        <translation>Umschalt+Pfeil auf/ab: Haken setzen/entfernen</translation>
    </message>
    <message>
        <source>F1: Help</source>
        <translation>F1: Hilfe</translation>
    </message>
    <message>
        <source>The filter is on: only the %1 shown channels were changed.</source>
        <translation>Der Filter ist aktiv: Nur die %1 angezeigten Sender wurden geändert.</translation>
    </message>
    <message>
        <source>Channels: %1</source>
        <translation>Sender: %1</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
    <message>
        <source>Filter by name, category or root (Ctrl+L)</source>
        <translation>Nach Name, Kategorie oder Root filtern (Strg+L)</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>In columns too</source>
        <translation>Auch in Spalten</translation>
    </message>
    <message>
        <source>The filter is on: only the shown channel was changed.</source>
        <translation>Der Filter ist aktiv: Nur der angezeigte Sender wurde geändert.</translation>
    </message>
</context>
<context>
    <name>TfrmMakeIPTVXepg</name>
    <message>
        <source>Make IPTV channels External EPG Ready</source>
        <translation>IPTV-Sender für externes EPG vorbereiten</translation>
    </message>
    <message>
        <source>1) &amp;Start Network ID:</source>
        <translation>1) Start-&amp;Netzwerk-ID:</translation>
    </message>
    <message>
        <source>2) C&amp;alculate</source>
        <translation>2) Be&amp;rechnen</translation>
    </message>
    <message>
        <source>3) Sa&amp;ve to DVBViewer</source>
        <translation>3) In DVBViewer &amp;speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Expand TreeView</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <source>Collapse TreeView</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <source>Max Start Network ID: </source>
        <translation>Höchste Start-Netzwerk-ID: </translation>
    </message>
    <message>
        <source>IPTV Network IDs</source>
        <translation>IPTV-Netzwerk-IDs</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2<byte value="xd"/>
The channel list was saved; save again to write the file once the cause is mended.</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden. %2<byte value="xd"/>
Die Kanalliste wurde gespeichert; speichern Sie erneut, um die Datei zu schreiben, sobald die Ursache behoben ist.</translation>
    </message>
    <message>
        <source>Calculations not saved! Exit anyway?</source>
        <translation>Berechnungen nicht gespeichert! Trotzdem beenden?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige Ganzzahl</translation>
    </message>
</context>
<context>
    <name>TfrmMakeManHappy</name>
    <message>
        <source>Make the Man Happy</source>
        <translation>Den Mann glücklich machen</translation>
    </message>
    <message>
        <source>&amp;Accept</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>Su&amp;chen</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Are you sure you want to reorder channels?</source>
        <translation>Möchten Sie die Sender wirklich neu ordnen?</translation>
    </message>
</context>
<context>
    <name>TfrmReplaceNames</name>
    <message>
        <source>Left out: %1</source>
        <translation>Ausgelassen: %1</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Bytes left</source>
        <translation>Freie Bytes</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Replace in Names</source>
        <translation>In Namen ersetzen</translation>
    </message>
    <message>
        <source>Regular e&amp;xpression (\1 in the replacement: the first group)</source>
        <translation>Regulärer Ausd&amp;ruck (\1 in der Ersetzung: die erste Gruppe)</translation>
    </message>
    <message>
        <source>Match c&amp;ase</source>
        <translation>Groß-/Kleinschreibung &amp;beachten</translation>
    </message>
    <message>
        <source>Channel names</source>
        <translation>Sendernamen</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>Roots</translation>
    </message>
    <message>
        <source>C&amp;hecked channels (%1)</source>
        <translation>An&amp;gehakte Sender (%1)</translation>
    </message>
    <message>
        <source>A&amp;ll channels (%1)</source>
        <translation>A&amp;lle Sender (%1)</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>&amp;In:</source>
        <translation>&amp;In:</translation>
    </message>
    <message>
        <source>Of:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The expression does not read: %1</source>
        <translation>Der Ausdruck ist ungültig: %1</translation>
    </message>
    <message>
        <source>Channels to change: %1; left out: %2</source>
        <translation>Zu ändernde Sender: %1; ausgelassen: %2</translation>
    </message>
</context>
<context>
    <name>TfrmRestore</name>
    <message>
        <source>Check channels to Restore or Delete permanently</source>
        <translation>Sender zum Wiederherstellen oder endgültigen Löschen anhaken</translation>
    </message>
    <message>
        <source>Checked: 0</source>
        <translation>Angehakt: 0</translation>
    </message>
    <message>
        <source>Shift+Up/Down: Toggle checkboxes</source>
        <translation>Umschalt+Pfeil auf/ab: Haken setzen/entfernen</translation>
    </message>
    <message>
        <source>ESC: Exit</source>
        <translation>Esc: Schließen</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>GoTo</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <source>Toggle Bookmark</source>
        <translation>Lesezeichen setzen/entfernen</translation>
    </message>
    <message>
        <source>Delete All Bookmarks</source>
        <translation>Alle Lesezeichen löschen</translation>
    </message>
    <message>
        <source>By Channel Properties...</source>
        <translation>Nach Sendereigenschaften...</translation>
    </message>
    <message>
        <source>By Root and Category...</source>
        <translation>Nach Root und Kategorie...</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle Haken entfernen</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle anhaken</translation>
    </message>
    <message>
        <source>Invert Checking</source>
        <translation>Haken umkehren</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Delete &amp;Permanently</source>
        <translation>&amp;Endgültig löschen</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Check/Uncheck</source>
        <translation>Anhaken</translation>
    </message>
    <message>
        <source>With Checked do</source>
        <translation>Mit Angehakten</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Checked: </source>
        <translation>Angehakt: </translation>
    </message>
    <message>
        <source>Delete checked channels permanently?</source>
        <translation>Angehakte Sender endgültig löschen?</translation>
    </message>
</context>
<context>
    <name>TfrmSearch</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search Settings</source>
        <translation>Sucheinstellungen</translation>
    </message>
    <message>
        <source>&amp;Ignore Upper/Lower case</source>
        <translation>Groß-/Kleinschreibung &amp;ignorieren</translation>
    </message>
    <message>
        <source>Channel &amp;Name:</source>
        <translation>Sender&amp;name:</translation>
    </message>
    <message>
        <source>&amp;Category</source>
        <translation>&amp;Kategorie</translation>
    </message>
    <message>
        <source>&amp;Root:</source>
        <translation>&amp;Root:</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Previous (F7)</source>
        <translation>&amp;Zurück (F7)</translation>
    </message>
    <message>
        <source>Ne&amp;xt (F8)</source>
        <translation>&amp;Weiter (F8)</translation>
    </message>
    <message>
        <source>C&amp;hecked (F12)</source>
        <translation>An&amp;gehakt (F12)</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>TfrmSetEPGFlags</name>
    <message>
        <source>Set EPG Flags for checked channels</source>
        <translation>EPG-Flags für angehakte Sender setzen</translation>
    </message>
    <message>
        <source>&amp;EPG Flags</source>
        <translation>&amp;EPG-Flags</translation>
    </message>
    <message>
        <source>Forbid &amp;DVB EPG</source>
        <translation>&amp;DVB-EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid &amp;MHW (+) EPG</source>
        <translation>&amp;MHW-(+)-EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid &amp;External EPG</source>
        <translation>E&amp;xternes EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid future Bit&amp;3 EPG</source>
        <translation>Zukünftiges Bit-&amp;3-EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid future Bit&amp;4 EPG</source>
        <translation>Zukünftiges Bit-&amp;4-EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid future Bit&amp;5 EPG</source>
        <translation>Zukünftiges Bit-&amp;5-EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid future Bit&amp;6 EPG</source>
        <translation>Zukünftiges Bit-&amp;6-EPG verbieten</translation>
    </message>
    <message>
        <source>Forbid future Bit&amp;7 EPG</source>
        <translation>Zukünftiges Bit-&amp;7-EPG verbieten</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmSetGroup</name>
    <message>
        <source>Channel Group</source>
        <translation>Sendergruppe</translation>
    </message>
    <message>
        <source>G&amp;roups</source>
        <translation>G&amp;ruppen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmSetProperty</name>
    <message>
        <source>Select Property to set for checked channels</source>
        <translation>Eigenschaft für angehakte Sender wählen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Has &amp;RDS (Radio Data System)</source>
        <translation>Hat &amp;RDS (Radio Data System)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>&amp;Auto Update</source>
        <translation>Auto-&amp;Update</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>&amp;Speakers (Default audio track)</source>
        <translation>&amp;Lautsprecher (Standard-Tonspur)</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>When &amp;File is Saved</source>
        <translation>Wenn die &amp;Datei gespeichert wurde</translation>
    </message>
    <message>
        <source>Confirmations</source>
        <translation>Bestätigungen</translation>
    </message>
    <message>
        <source>&amp;Deleting Checked channels</source>
        <translation>&amp;Löschen angehakter Sender</translation>
    </message>
    <message>
        <source>Channel name-&amp;Root separator:</source>
        <translation>Sendername-&amp;Root-Trennzeichen:</translation>
    </message>
    <message>
        <source>Ca&amp;tegory-Root separator:</source>
        <translation>Ka&amp;tegorie-Root-Trennzeichen:</translation>
    </message>
    <message>
        <source>&amp;Free Drag and Drop of channels Allowed</source>
        <translation>&amp;Freies Ziehen und Ablegen von Sendern erlaubt</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>S&amp;prache:</translation>
    </message>
    <message>
        <source>A change of language takes effect at the next start.</source>
        <translation>Eine andere Sprache wirkt ab dem nächsten Start.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>TfrmSortChecked</name>
    <message>
        <source>Sort Checked By</source>
        <translation>Angehakte sortieren nach</translation>
    </message>
    <message>
        <source>Sort the %1 checked channels among the places they hold by:</source>
        <translation>Die %1 angehakten Sender innerhalb ihrer Plätze sortieren nach:</translation>
    </message>
    <message>
        <source>&amp;Ascending</source>
        <translation>&amp;Aufsteigend</translation>
    </message>
    <message>
        <source>&amp;Descending</source>
        <translation>Abs&amp;teigend</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
</context>
</TS>
