@rem Starts the stand-in spreadsheet so that Ocutwin finds it (until its window is closed).
@start "" "%~dp0standin.exe" --register
