# The Windows build: what is installed, packed into the zip for users.
