# Mail: the texts of the four mails, the MIME message, and the transports
# against a real SMTP server and stand-in programs.
pkg_check_modules(TEST_GMIME REQUIRED IMPORTED_TARGET gmime-3.0)

# The SMTP server and the mail parser, for every test that mails.
add_library(vortle_mail_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/SmtpServer.cpp)
target_include_directories(vortle_mail_testing PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(vortle_mail_testing PRIVATE
  VORTLE_SMTP_SINK="${CMAKE_CURRENT_LIST_DIR}/smtp_sink.py")
target_link_libraries(vortle_mail_testing PRIVATE PkgConfig::TEST_GMIME)

add_executable(mail_tests
  ${CMAKE_CURRENT_LIST_DIR}/MailFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailConfigTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MimeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramTransportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SendBoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmtpTest.cpp)
target_include_directories(mail_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
  ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(mail_tests PRIVATE vortle_app vortle_mail vortle_mail_testing vortle_platform
  GTest::gtest_main)
add_dependencies(mail_tests vortle_resources)
vortle_gtest(mail_tests SHARDS 2 COST 3)
