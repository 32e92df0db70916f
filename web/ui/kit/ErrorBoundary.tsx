import { Component, type ErrorInfo, type ReactNode } from 'react';
import { logger } from '../../platform/logger';
import { errorDisplay } from './AppError';

export interface ErrorBoundaryProps {
  name?: string;
  fallback?: (error: Error) => ReactNode;
  children?: ReactNode;
}

interface State {
  error: Error | null;
}

export class ErrorBoundary extends Component<ErrorBoundaryProps, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: Error): State {
    return { error };
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    logger.error(error?.message ?? String(error), this.props.name ?? 'Component', {
      stack: error?.stack,
      componentStack: info.componentStack,
    });
  }

  private readonly retry = () => this.setState({ error: null });

  private readonly goHome = () => {
    window.location.assign('/');
  };

  render(): ReactNode {
    const { error } = this.state;
    if (!error) return this.props.children;
    if (this.props.fallback) return this.props.fallback(error);
    const display = errorDisplay(error);
    return (
      <div className="qs-error-boundary" role="alert">
        <h2 className="qs-error-boundary__title">⚠️ Something went wrong</h2>
        <p className="qs-error-boundary__body">
          <strong>{display.title}</strong>
          <br />
          {display.description}
        </p>
        <div className="qs-error-boundary__actions">
          <button type="button" className="qs-error-boundary__btn-primary" onClick={this.retry}>
            Try Again
          </button>
          <button type="button" className="qs-error-boundary__btn-secondary" onClick={this.goHome}>
            Go Home
          </button>
        </div>
      </div>
    );
  }
}
