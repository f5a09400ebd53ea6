#pragma once

// The places that report port errors, with the label and message each writes
// into its error-log records. Texts are UTF-8.
struct ReportingPlace {
    const char* label;
    const char* message;
};

namespace ReportingPlaces {

// Sending the port-1 and port-2 send lines, and the automatic reply on port 2,
// which reports under the port-2 sender's label.
inline constexpr ReportingPlace GetCom{"Get_COM", "Ошибка отправки данных"};
inline constexpr ReportingPlace GetCom2{"Get_COM2", "Ошибка отправки данных"};
inline constexpr ReportingPlace GetCom3{"Get_COM2", "Ошибка отправки данных"};

// The receive handlers of port 1 and port 2.
inline constexpr ReportingPlace Receive1{"MSComm1_OnComm", "Ошибка приёма данных COM-1"};
inline constexpr ReportingPlace Receive2{"MSComm2_OnComm", "Ошибка приёма данных COM-2"};

// The connect buttons, labelled after their port's sender.
inline constexpr ReportingPlace Connect1{"Get_COM", "Ошибка подключения с COM порту"};
inline constexpr ReportingPlace Connect2{"Get_COM2", "Ошибка подключения с COM порту"};

} // namespace ReportingPlaces
