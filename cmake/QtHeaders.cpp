// The source the precompiled Qt headers are made for; it has nothing of its own.
