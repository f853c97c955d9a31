// Texts the spot feed uses as they stand, in code page 1251: the spot table's field names and the
// host status-line texts. Kept here so that every piece of code uses the same bytes.
#pragma once

namespace zv::text {

inline constexpr char kFieldId[] = "ID";
inline constexpr char kFieldKey[] = "_ID";
inline constexpr char kFieldSpotter[] = "\xD1\xEF\xEE\xF2\xE5\xF0";                         // Спотер
inline constexpr char kFieldUtc[] = "UTC";
inline constexpr char kFieldBand[] = "\xC4\xE8\xE0\xEF\xE0\xE7\xEE\xED";                    // Диапазон
inline constexpr char kFieldFrequency[] = "\xD7\xE0\xF1\xF2\xEE\xF2\xE0";                   // Частота
inline constexpr char kFieldMode[] = "\xC2\xE8\xE4";                                         // Вид
inline constexpr char kFieldCallsign[] = "\xCF\xEE\xE7\xFB\xE2\xED\xEE\xE9";                // Позывной
inline constexpr char kFieldCountry[] = "\xD1\xF2\xF0\xE0\xED\xE0";                          // Страна
inline constexpr char kFieldDxcc[] = "DXCC";
inline constexpr char kFieldContinent[] = "\xCA\xEE\xED\xF2.";                               // Конт.
inline constexpr char kFieldDistance[] = "\xD0\xE0\xF1\xF1\xF2.";                            // Расст.
inline constexpr char kFieldComment[] = "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9";    // Комментарий
inline constexpr char kFieldAzimuth[] = "\xC0\xE7.";                                         // Аз.
inline constexpr char kFieldNewDxcc[] = "NewDXCC";
inline constexpr char kFieldNewCont[] = "NewCont";

inline constexpr char kStatusOnline[] = "Online";
// Соединение не установлено
inline constexpr char kStatusFailed[] =
    "\xD1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xED\xE5 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xEE";

}  // namespace zv::text
