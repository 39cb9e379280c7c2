# Run as a test before the others: wine's null display driver, so the programs the tests start
# can have windows without a display. The prefix's server ends, so the next one starts with it.
execute_process(COMMAND ${WINE} reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WINESERVER} -k)
