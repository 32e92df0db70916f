// The application's own error: a machine code plus what the writer is told.

export interface AppErrorOptions {
  userMessage?: string;
  recoveryAction?: string;
}

export class AppError extends Error {
  readonly code: string;
  readonly userMessage: string;
  readonly recoveryAction?: string;

  constructor(message: string, code: string, options: AppErrorOptions = {}) {
    super(message);
    this.name = 'AppError';
    this.code = code;
    this.userMessage = options.userMessage ?? message;
    this.recoveryAction = options.recoveryAction;
  }
}

export interface ErrorDisplay {
  title: string;
  description: string;
  action?: string;
}

export function errorDisplay(error: unknown): ErrorDisplay {
  if (error instanceof AppError) {
    return { title: error.code.replace(/_/g, ' '), description: error.userMessage, action: error.recoveryAction };
  }
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return { title: 'Error', description: message || 'An unexpected error occurred' };
}
