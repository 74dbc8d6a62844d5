# The mail the game sends: the four mails, the MIME message, and the SMTP,
# sendmail and desktop mail program transports.
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(vortle_mail STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ComposeTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SendmailTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmtpTransport.cpp)
target_include_directories(vortle_mail PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vortle_mail PUBLIC vortle_storage vortle_board vortle_platform
  PRIVATE PkgConfig::GMIME PkgConfig::CURL)
